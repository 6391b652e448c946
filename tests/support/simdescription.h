#pragma once

#include <QString>
#include <QVector>

namespace kestest {

// The part of a device description XML that a simulated device needs: its identity and the
// control-table items with their initial values. Parsed here on purpose, independently of the
// program's own loader.
struct SimItem
{
    QString name;
    int address = 0;
    int length = 1;
    int memory = 1; // 1 EEPROM, 2 RAM
    int access = 3; // 1 read-only, 3 read/write
    qint64 init = 0;
};

struct SimDescription
{
    QString name;
    QString type; // "Kestrix1" speaks protocol 1.0, everything else 2.0
    int modelNumber = 0;
    QVector<SimItem> items;

    bool isValid() const { return !items.isEmpty(); }
    int tableSize() const; // highest address + its length
    const SimItem *item(const QString &itemName) const;

    static SimDescription fromXml(const QByteArray &xml, QString *error = nullptr);
    static SimDescription fromFile(const QString &path, QString *error = nullptr);
};

} // namespace kestest
