// The window state and the options dialog's memory in the settings store, without building the
// main window.
#include "app/windowsettings.h"
#include "freshhome.h"

#include <QSignalSpy>
#include <QTest>

// Checks that WindowSettings keeps the main window's state and the options dialog's size and page
// in the settings store. Every call uses a fresh WindowSettings, so each value read back has gone
// through the store and not through one object's memory. cleanup() clears the store after every
// case, so no case sees values left by another.
class tst_WindowSettings : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void windowStateComesBackAsWritten();
    void gonePacketWindowKeepsItsStoredState();
    void optionsDialogOpensAtItsLastSizeAndPage();
    void clearForgetsEveryWindowState();
};

namespace {
// Each field gets a distinct value, so a swap between two fields fails the comparison.
kes::WindowState sampleState()
{
    kes::WindowState state;
    state.geometry = QByteArray("geometry");
    state.state = QByteArray("state");
    state.splitter = QByteArray("splitter");
    state.datDir = QStringLiteral("/tmp/dat");
    state.ctdDir = QStringLiteral("/tmp/ctd");
    state.packetGeometry = QByteArray("packet");
    state.packetDir = QStringLiteral("/tmp/packets");
    return state;
}

void compareStates(const kes::WindowState &a, const kes::WindowState &b)
{
    QCOMPARE(a.geometry, b.geometry);
    QCOMPARE(a.state, b.state);
    QCOMPARE(a.splitter, b.splitter);
    QCOMPARE(a.datDir, b.datDir);
    QCOMPARE(a.ctdDir, b.ctdDir);
    QCOMPARE(a.packetGeometry, b.packetGeometry);
    QCOMPARE(a.packetDir, b.packetDir);
}
} // namespace

void tst_WindowSettings::cleanup()
{
    WindowSettings().clear();
}

void tst_WindowSettings::windowStateComesBackAsWritten()
{
    WindowSettings().write(sampleState());
    const kes::WindowState read = WindowSettings().read();
    compareStates(read, sampleState());
}

// A state with hasPacket false still updates the other fields: datDir becomes /tmp/later. The
// stored packet geometry and folder stay as "packet" and /tmp/packets instead of being emptied.
void tst_WindowSettings::gonePacketWindowKeepsItsStoredState()
{
    WindowSettings().write(sampleState());
    kes::WindowState later = sampleState();
    later.datDir = QStringLiteral("/tmp/later");
    later.hasPacket = false;
    later.packetGeometry.clear();
    later.packetDir.clear();
    WindowSettings().write(later);
    const kes::WindowState read = WindowSettings().read();
    QCOMPARE(read.datDir, QStringLiteral("/tmp/later"));
    QCOMPARE(read.packetGeometry, QByteArray("packet"));
    QCOMPARE(read.packetDir, QStringLiteral("/tmp/packets"));
}

void tst_WindowSettings::optionsDialogOpensAtItsLastSizeAndPage()
{
    // With nothing stored, the dialog falls back to 800x600 and page 0.
    QCOMPARE(WindowSettings().optionsSize(), QSize(800, 600));
    QCOMPARE(WindowSettings().optionsPage(), 0);
    WindowSettings().setOptionsDialog(QSize(640, 480), 3);
    WindowSettings settings;
    QCOMPARE(settings.optionsSize(), QSize(640, 480));
    QCOMPARE(settings.optionsPage(), 3);
}

void tst_WindowSettings::clearForgetsEveryWindowState()
{
    WindowSettings().write(sampleState());
    WindowSettings().setOptionsDialog(QSize(640, 480), 3);
    WindowSettings().clear();
    // After clear, read returns a default-constructed WindowState, and the options size returns to
    // its 800x600 default.
    compareStates(WindowSettings().read(), kes::WindowState());
    QCOMPARE(WindowSettings().optionsSize(), QSize(800, 600));
}

KES_QTEST_MAIN_IN_FRESH_HOME(tst_WindowSettings)
#include "tst_windowsettings.moc"
