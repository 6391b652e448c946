#pragma once

#include <QProxyStyle>

// The program's style: the toolkit's Fusion style, whose tool bar and menu bar extension icons
// (the arrow shown when the bar is too narrow for its entries) are read from their picture files
// when first drawn rather than when each bar is built. The main window has both bars, the
// arrows are seldom shown, and reading them would be the first window's first picture read
// through the image plugins, which loads every one of them.
class ProgramStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    ProgramStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
