#pragma once

#include "comm/kesprotocol.h"

#include <QStringList>

class QTextStream;

namespace kes {

// Packet files are CSV text: written in version 4 ("Kestrix Packet,4", a title line, then one
// packet per line with every field marked by "#"), read also in three older forms.
QStringList packetFileHeading();
QString packetFileLine(const KesProtocol::PacketItem &item);

// Far beyond a day of logging at the fastest cycle; a larger file is not opened.
constexpr qint64 maxPacketFileBytes = 512LL * 1024 * 1024;

// The form of a packet file, told by the start of its first line.
enum class PacketFileForm { Unknown, TimeMs, Log2, Version3, Version4 };

// Reads the packets of a file one by one. The constructor reads the first line and, for the
// forms that have one, the title line. Lines with too few fields for their form are skipped, so
// no field is read that the line does not have; a time stamp or direction that is no number
// reads as 0 and a byte that is no hexadecimal number as 0x00.
class PacketFileReader
{
public:
    explicit PacketFileReader(QTextStream &in);

    PacketFileForm form() const { return m_form; }
    // The next packet, or false at the end of the file (at once for an unknown form).
    bool next(KesProtocol::PacketItem &item);

private:
    bool parse(const QString &line, KesProtocol::PacketItem &item) const;

    QTextStream &m_in;
    PacketFileForm m_form = PacketFileForm::Unknown;
};

} // namespace kes
