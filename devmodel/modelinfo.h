#pragma once

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

// The in-memory form of a device description file: one ModelInfo per model with its control
// table items. Everything here is read-only after loading except Item::value, which the
// refresh path and the writers keep current, and the label lists, made on first use. Like the
// values, they belong to the user-interface thread.
namespace kes {

// One control-table item as its description gives it.
struct Item
{
    quint16 address = 0;
    quint8 memory = 0; // 1 EEPROM, 2 RAM, 3 a third area
    quint16 length = 0;
    QString name;
    quint8 rw = 0; // 1 read-only, 3 read/write
    QString min;   // a number, "addrN", "-addrN" or ":"-separated alternatives
    QString max;
    qint32 init = 0;
    quint8 multi = 0;
    quint8 ui = 0; // editor kind
    QString label;
    quint32 sign = 0;
    QString signCondition;
    qint32 direction = 0;
    QString unit;
    QString scale;
    bool hidden = false;
    QString unitCondition;
    qint32 minimumVersion = 0;
    QString minMaxCondition;
    quint8 system = 0;
    qint32 value = 0; // the device's last refreshed value

    // derived at load: the texts split on ":"
    QStringList units;
    QStringList scales;
    QStringList unitConditions;
    QStringList mins;
    QStringList maxs;
    QStringList minMaxConditions;

    // The value names by position (entry p names the value min + p), made from label, min,
    // max, unit and scale when first asked for, as most items of most models are never shown.
    // Read them through kes::itemLabels only.
    mutable QStringList labelCache;
    mutable bool labelsMade = false;
};

struct Category
{
    QString name;
    QVector<Item *> items;
    bool hidePrefix = false;
};

struct ModelMode
{
    QString name;
    QString set;       // "addrN=V" terms separated by ","
    QString condition; // "addrN==V" terms separated by ","
};

struct ErrorCode
{
    QString code; // two or four hexadecimal digits, as written
    QString name;
};

struct Release
{
    qint32 version = 0;
    QString date;
    QString fileName;
    QString note;
    bool enable = false;
    bool encrypt = false;
};

// Self-diagnosis limits of a model.
struct Diagnosis
{
    quint16 dumpAddress = 0;
    quint16 dumpLength = 0;
    quint16 logAddress = 0;
    quint16 logLength = 0;
    qint32 positionThreshold = 0;
    double velocityRpm = 0.0;
    double velocityVoltage = 0.0;
    qint32 temperatureMin = -5;
    qint32 temperatureMax = 80;
    qint32 voltageMin = 100;
    qint32 voltageMax = 200;
    qint32 voltageRecommended = 120;
};

// One model description. Copies share the items: an Item pointer taken from any copy stays
// valid as long as one copy of the record lives.
struct ModelInfo
{
    QString name;
    QString bootLoaderName;
    quint16 modelNumber = 0;
    double angleRange = 0.0;
    QString type; // "Kestrix1", "Kestrix2", "Controller2", "Vantrel" or "Unknown"
    // 1 calibrates through the live connection, anything else through a port
    qint32 calibrationKind = 0;
    qint32 minMaxType = 0;
    qint32 positionMin = 0;
    qint32 positionMax = 0;
    qint32 resolution = 0;
    qint32 multiturnClear = 0;
    QVector<Item *> items; // only the items directly under ControlItems, in file order
    QVector<Category> categories;
    QVector<ModelMode> modes;
    QVector<Release> releases;
    QVector<ErrorCode> errorCodes;
    qint32 multiturnMin = 0;
    qint32 multiturnMax = 0;
    Diagnosis diagnosis;
    quint8 latestFirmware = 0;
    QString firmwarePath;
    quint16 tableSize = 0;            // bytes a refresh reads from address 0
    QMap<int, Item *> itemsByAddress; // every item of the model
    QMap<QString, Item *> itemsByName;
    qint32 index = -1;
    bool external = false;

    // owns every item above; shared between copies
    QVector<QSharedPointer<Item>> itemStore;
};

// Model number to description. Views keep pointers to the records and their items, so the
// registry is filled once and then only read; do not copy it and then write to the copy
// while others hold pointers into it.
using ModelRegistry = QMap<quint16, ModelInfo>;

} // namespace kes
