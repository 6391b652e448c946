/*
 * Renders the velocity gauge into an image with a band set on its scale draw, then checks for the
 * band's green on the scale circle at chosen values. It also checks that reversed band ends draw
 * the same picture and that the gauge's fixed settings hold. The pixel check maps a value to an
 * angle through the scale map, then to a point through the scale draw's centre and radius.
 */
#include "diagnosis/kesscaledraw.h"
#include "diagnosis/speedometer.h"

#include <QImage>
#include <QTest>
#include <qwt_scale_map.h>

#include <cmath>

class tst_SpeedoMeter : public QObject
{
    Q_OBJECT

private slots:
    void bandArcIsDrawnAtTheMappedAngles_data();
    void bandArcIsDrawnAtTheMappedAngles();
    void reversedBandEndsDrawTheSameArc();
    void gaugeIsReadOnlyAndReadsRevPerMinute();
};

namespace {

// The gauge as the velocity page sets it up, rendered with the band.
QImage render(SpeedoMeter &gauge, double from, double to, double top, double step)
{
    // Sizes, steps and scales the gauge, sets the band ends directly on the scale draw, then
    // paints onto a white image.
    gauge.resize(240, 240);
    gauge.setScaleStepSize(step);
    gauge.setScale(0, top);
    auto *scale = static_cast<KesScaleDraw *>(gauge.scaleDraw());
    scale->bandMin = from;
    scale->bandMax = to;
    QImage image(gauge.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    gauge.render(&image);
    return image;
}

// Whether the pixel on the scale's circle at a value, or one next to it, is the band's green.
bool greenAt(const SpeedoMeter &gauge, const QImage &image, double value)
{
    const KesScaleDraw *scale = static_cast<const KesScaleDraw *>(gauge.scaleDraw());
    const double a = scale->scaleMap().transform(value);
    // Angle a runs clockwise from the top: a = 0 gives theta = 90°, straight above the centre;
    // image y grows downward, hence the minus below.
    const double theta = (90.0 - a) * M_PI / 180.0;
    const QPointF c = scale->center();
    const double r = scale->radius();
    const int x = int(std::lround(c.x() + r * std::cos(theta)));
    const int y = int(std::lround(c.y() - r * std::sin(theta)));
    // The 3×3 neighbourhood absorbs the rounding of the point.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (image.pixelColor(x + dx, y + dy) == QColor(Qt::darkGreen))
                return true;
    return false;
}

} // namespace

void tst_SpeedoMeter::bandArcIsDrawnAtTheMappedAngles_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("green");
    // RPM 64: band 57.6..70.4 on a gauge of 0..89.6 in steps of 5
    QTest::newRow("inside, lower part") << 59.0 << true;
    QTest::newRow("inside, middle") << 64.0 << true;
    QTest::newRow("inside, upper part") << 69.0 << true;
    // 47 and 81 lie outside 57.6..70.4.
    QTest::newRow("below the band") << 47.0 << false;
    QTest::newRow("above the band") << 81.0 << false;
}

void tst_SpeedoMeter::bandArcIsDrawnAtTheMappedAngles()
{
    QFETCH(double, value);
    QFETCH(bool, green);
    SpeedoMeter gauge;
    const QImage image = render(gauge, 57.6, 70.4, 89.6, 5);
    QCOMPARE(greenAt(gauge, image, value), green);
}

void tst_SpeedoMeter::reversedBandEndsDrawTheSameArc()
{
    SpeedoMeter forward;
    SpeedoMeter reversed;
    // The two images must match pixel for pixel.
    QCOMPARE(render(reversed, 70.4, 57.6, 89.6, 5), render(forward, 57.6, 70.4, 89.6, 5));
}

void tst_SpeedoMeter::gaugeIsReadOnlyAndReadsRevPerMinute()
{
    SpeedoMeter gauge;
    QVERIFY(gauge.isReadOnly());
    QCOMPARE(gauge.label(), QStringLiteral("rev/min"));
    // The scale starts at 135° and spans a 0 to 270° arc.
    QCOMPARE(gauge.origin(), 135.0);
    QCOMPARE(gauge.minScaleArc(), 0.0);
    QCOMPARE(gauge.maxScaleArc(), 270.0);
}

QTEST_MAIN(tst_SpeedoMeter)
#include "tst_speedometer.moc"
