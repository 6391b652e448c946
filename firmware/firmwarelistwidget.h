#pragma once

#include "devmodel/modelinfo.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QTextEdit;

// The recovery assistant's release page: the enabled firmware releases of the chosen model,
// newest first, with version, date and note; yields the image and version of the chosen one.
class FirmwareListWidget : public QWidget
{
    Q_OBJECT

public:
    // item data of the release rows
    static constexpr int VersionRole = Qt::UserRole + 1;
    static constexpr int DateRole = Qt::UserRole + 2;
    static constexpr int PathRole = Qt::UserRole + 3;
    static constexpr int NoteRole = Qt::UserRole + 4;

    explicit FirmwareListWidget(const kes::ModelRegistry *registry, QWidget *parent = nullptr);

    // Lists the releases of the model and chooses the newest.
    void setDeviceName(const QString &modelName);
    // the chosen release: its embedded image and version; empty and 0 when there is none
    QString filePath() const { return m_filePath; }
    int version() const { return m_version; }
    // the rich text the text box was last given
    QString html() const { return m_html; }

private slots:
    void on_listWidget_itemSelectionChanged();

private:
    const kes::ModelRegistry *m_registry;
    QLabel *m_device;
    QListWidget *m_list;
    QTextEdit *m_text;
    QString m_filePath;
    int m_version = 0;
    QString m_html;
};
