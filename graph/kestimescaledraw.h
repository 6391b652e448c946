#pragma once

#include <qwt_scale_draw.h>

// Labels of the time axis in milliseconds: mode 0 "hh:mm:ss.zzz" (hours not wrapped), mode 1
// "mm:ss.zzz", mode 2 "ss.zzz", modes 3 and 4 the plain number (4 for microseconds).
class KesTimeScaleDraw : public QwtScaleDraw
{
public:
    explicit KesTimeScaleDraw(int mode = 3);

    int mode() const { return m_mode; }
    // Takes effect at the next replot (the label cache is dropped).
    void setMode(int mode);

    QwtText label(double value) const override;

private:
    int m_mode;
};
