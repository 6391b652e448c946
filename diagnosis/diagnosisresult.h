#pragma once

#include "devmodel/modelinfo.h"

#include <QByteArray>
#include <QString>

// The self-diagnosis result file (.dat): "VER001", a 15-byte header (model, firmware, the dump
// and log windows of the model's diagnosis limits, four verdict bytes), the control table as it
// was before the device was factory-reset, and the log records sampled during the motion tests.
// Every number is little endian.
namespace kes {

struct DiagnosisResult
{
    quint16 modelNumber = 0;
    quint8 firmwareVersion = 0;
    Diagnosis limits; // dump and log windows; the other limits are not stored
    bool led = true;
    bool calibration = true;
    bool position = true;
    bool velocity = false;
    QByteArray dump;
    QByteArray log;
};

constexpr int diagnosisHeaderSize = 21;
// A run writes a dump of at most 64 KiB and some tens of thousands of log records of a few
// dozen bytes, well below this size; a larger file is no result of a run and is not read.
constexpr qint64 maxDiagnosisResultBytes = 16 * 1024 * 1024;
inline const QByteArray diagnosisMagic = QByteArrayLiteral("VER001");

QByteArray encodeDiagnosisResult(const DiagnosisResult &result);

// Reads a file's bytes the forgiving way the result viewer shows them: false (and nothing
// read) unless they begin with the magic; header bytes beyond the end read 0, so a missing
// verdict reads as failed; the dump is the header's dump length of bytes after the header
// (fewer when the file ends first) and the log is everything after it.
bool decodeDiagnosisResult(const QByteArray &bytes, DiagnosisResult *result);

// Writes the file whole or not at all (an earlier file stays as it was on failure); false with
// the reason in *error when it could not be written.
bool writeDiagnosisResult(const QString &path, const DiagnosisResult &result, QString *error);

} // namespace kes
