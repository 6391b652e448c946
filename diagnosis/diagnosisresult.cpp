/*
 * Writes and reads the self-diagnosis result file. encode lays out the magic and the 15 header
 * bytes, then appends the dump and the log as they are. decode reads the header at fixed offsets
 * and splits the rest by the header's dump length, so a file reads back correctly only when the
 * dump written was exactly that long.
 */
#include "diagnosis/diagnosisresult.h"

#include "devmodel/bytereader.h"

#include <QSaveFile>

namespace kes {

namespace {

// Low byte first: 0x0123 becomes 23 01.
void append16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

} // namespace

QByteArray encodeDiagnosisResult(const DiagnosisResult &result)
{
    QByteArray out = diagnosisMagic;
    out.reserve(diagnosisHeaderSize + result.dump.size() + result.log.size());
    append16(out, result.modelNumber);
    out.append(char(result.firmwareVersion));
    append16(out, result.limits.dumpAddress);
    append16(out, result.limits.dumpLength);
    append16(out, result.limits.logAddress);
    append16(out, result.limits.logLength);
    out.append(char(result.led ? 1 : 0));
    out.append(char(result.calibration ? 1 : 0));
    out.append(char(result.position ? 1 : 0));
    out.append(char(result.velocity ? 1 : 0));
    out.append(result.dump);
    out.append(result.log);
    return out;
}

bool decodeDiagnosisResult(const QByteArray &bytes, DiagnosisResult *result)
{
    if (!bytes.startsWith(diagnosisMagic))
        return false;
    DiagnosisResult r;
    // The offsets follow encode: magic at 0–5, model at 6–7, firmware at 8, the windows at 9–16
    // and the verdicts at 17–20.
    r.modelNumber = le16At(bytes, 6);
    r.firmwareVersion = byteAt(bytes, 8);
    r.limits.dumpAddress = le16At(bytes, 9);
    r.limits.dumpLength = le16At(bytes, 11);
    r.limits.logAddress = le16At(bytes, 13);
    r.limits.logLength = le16At(bytes, 15);
    r.led = byteAt(bytes, 17) != 0;
    r.calibration = byteAt(bytes, 18) != 0;
    r.position = byteAt(bytes, 19) != 0;
    r.velocity = byteAt(bytes, 20) != 0;
    const QByteArray body = bytes.mid(diagnosisHeaderSize);
    r.dump = body.left(r.limits.dumpLength);
    r.log = body.mid(r.limits.dumpLength);
    *result = r;
    return true;
}

bool writeDiagnosisResult(const QString &path, const DiagnosisResult &result, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any failed
    // step leaves the old file in place.
    QSaveFile file(path);
    const QByteArray bytes = encodeDiagnosisResult(result);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace kes
