#include "packet/packetcsv.h"

#include "devmodel/constants.h"
#include "packet/packetbuilder.h"
#include "packet/packetlogrows.h"

#include <QTextStream>

namespace kes {

namespace {

const QString titleLine4 = QStringLiteral("Kestrix Packet,4");

} // namespace

QStringList packetFileHeading()
{
    return {titleLine4, QStringLiteral("Unix Time,Time,TX(0)/RX(1),Version,Packet")};
}

QString packetFileLine(const KesProtocol::PacketItem &item)
{
    return QStringLiteral("#%1,#%2,#%3,#%4,#%5,#%6")
        .arg(QString::number(item.tick), packetTimeText(item.tick), QString::number(item.direction),
             protocolText(item.version), presetText(item.packet), item.note);
}

PacketFileReader::PacketFileReader(QTextStream &in)
    : m_in(in)
{
    const QString first = m_in.readLine();
    if (first.startsWith(QLatin1String("Time[ms]")))
        m_form = PacketFileForm::TimeMs;
    else if (first.startsWith(QLatin1String("Kestrix Packet Log,2")))
        m_form = PacketFileForm::Log2;
    else if (first.startsWith(QLatin1String("Kestrix Packet,3")))
        m_form = PacketFileForm::Version3;
    else if (first.startsWith(titleLine4))
        m_form = PacketFileForm::Version4;
    // the versioned forms have a line of column titles; "Time[ms]" is its own title line
    if (m_form != PacketFileForm::Unknown && m_form != PacketFileForm::TimeMs)
        m_in.readLine();
}

bool PacketFileReader::next(KesProtocol::PacketItem &item)
{
    if (m_form == PacketFileForm::Unknown)
        return false;
    while (!m_in.atEnd()) {
        // Carriage returns before a line end (a file whose line ends went through a conversion
        // twice, or that ends without one) belong to the line end, not to the last field: kept,
        // they would be written as a line end and not read back.
        QString line = m_in.readLine();
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (parse(line, item))
            return true;
    }
    return false;
}

bool PacketFileReader::parse(const QString &line, KesProtocol::PacketItem &item) const
{
    const QVector<QStringRef> fields = line.splitRef(QLatin1Char(','));
    const bool titled = m_form == PacketFileForm::Version3 || m_form == PacketFileForm::Version4;
    if (fields.size() < (titled ? 5 : 4))
        return false;
    // version 4 marks every field with one leading character
    const int skip = m_form == PacketFileForm::Version4 ? 1 : 0;
    const auto field = [&](int i) { return fields.at(i).mid(skip); };
    const int first = titled ? 2 : 1; // the formatted time of versions 3 and 4 is not read
    item = KesProtocol::PacketItem();
    item.tick = field(0).toLongLong();
    item.direction = field(first).toInt();
    // An entry of a version this program does not speak is never shown nor replayed; an empty
    // version marks an entry of none.
    const QString version = field(first + 1).toString();
    item.version = protocolOf(version);
    if (item.version == Protocol::Unknown && !version.isEmpty())
        return false;
    const QStringRef bytes = field(first + 2);
    item.packet = hexBytes(QStringView(bytes.unicode(), bytes.size()));
    const int noteField = first + 3;
    if (m_form != PacketFileForm::Log2 && fields.size() > noteField) {
        // Carriage returns that end a note cut short by a comma would end its line when the
        // entry is written again, and not be read back: they are no part of it.
        item.note = field(noteField).toString();
        while (item.note.endsWith(QLatin1Char('\r')))
            item.note.chop(1);
    }
    return true;
}

} // namespace kes
