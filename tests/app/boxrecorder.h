#pragma once

// Records every modal window a test meets (class, title, texts, buttons) and answers it:
// a message box by the button with the given text, any other window by closing it.

#include "support/modalanswerer.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <memory>

namespace kestest {

struct SeenModal
{
    QString className;
    QString title;
    QString text;
    QString informative;
    Qt::TextFormat informativeFormat = Qt::AutoText;
    QStringList buttons;
};

class BoxRecorder
{
public:
    // button: the text of the message-box button to click (empty: the first one)
    explicit BoxRecorder(const QString &button = QString(),
                         std::function<void(QWidget *)> other = nullptr)
        : m_answerer(std::make_unique<ModalAnswerer>([this, button, other](QWidget *modal) {
            SeenModal seen;
            seen.className = QString::fromLatin1(modal->metaObject()->className());
            seen.title = modal->windowTitle();
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box) {
                m_seen << seen;
                if (other)
                    other(modal);
                else
                    modal->close();
                return;
            }
            seen.text = box->text();
            seen.informative = box->informativeText();
            if (auto *label = box->findChild<QLabel *>("qt_msgbox_informativelabel"))
                seen.informativeFormat = label->textFormat();
            QAbstractButton *chosen = nullptr;
            for (QAbstractButton *b : box->buttons()) {
                const QString text = b->text().remove('&');
                seen.buttons << text;
                if (!chosen && (button.isEmpty() || text == button))
                    chosen = b;
            }
            m_seen << seen;
            if (chosen)
                chosen->click();
            else
                box->reject();
        }))
    {
    }

    const QList<SeenModal> &seen() const { return m_seen; }
    QStringList classes() const
    {
        QStringList names;
        for (const SeenModal &s : m_seen)
            names << s.className;
        return names;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const SeenModal &s : m_seen)
            t << s.text;
        return t;
    }

private:
    QList<SeenModal> m_seen;
    std::unique_ptr<ModalAnswerer> m_answerer;
};

} // namespace kestest
