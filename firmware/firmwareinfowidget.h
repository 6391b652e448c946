#pragma once

#include "devmodel/modelinfo.h"

#include <QWidget>

class QLabel;
class QTextEdit;

// The update assistant's information page: the installed and the new firmware version of the
// device's model with their release dates, and the new release's note.
class FirmwareInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FirmwareInfoWidget(const kes::ModelRegistry *registry, QWidget *parent = nullptr);

    // Leaves the text as it was when the model or its new release is not known.
    void setFirmwareInfo(const QString &modelName, int installedVersion, int newVersion);
    // the rich text the text box was last given
    QString html() const { return m_html; }

private:
    const kes::ModelRegistry *m_registry;
    QLabel *m_device;
    QTextEdit *m_text;
    QString m_html;
};
