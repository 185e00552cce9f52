// window-shots: every window of one converter type, as a user sees it on the current screen.
// Usage: window-shots TYPE OUT_DIR [LANGUAGE_FILE]
// Each window is shown with a fresh project open, saved as OUT_DIR/NN-ObjectName.png and
// checked: the window within the screen's available area, and every visible caption, header
// section and control whole inside its parent. Exit code 1 when anything is cut.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <functional>
#include <memory>

#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"
#include "gui/descriptors/TFProfinetFileName.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/editors/ModbusTcpMasterFiles.h"
#include "core/shell/CommonRoutines.h"
#include "core/update/AdvancedFunctions.h"
#include "gui/editors/TFCAN_Rec_Frames.h"
#include "gui/editors/TFCAN_Send_Frame.h"
#include "gui/editors/TFDMXDefVal.h"
#include "gui/editors/TFDNet.h"
#include "gui/editors/TFDefOffset.h"
#include "gui/editors/TFModbus_TCP_Master_Set_Access.h"
#include "gui/editors/TFNodeGuard.h"
#include "gui/editors/TFReStart_Devices.h"
#include "gui/editors/TFReceiveJ1939.h"
#include "gui/editors/TFReceiveNMEA.h"
#include "gui/editors/TFSNMP_Trap_Access.h"
#include "gui/editors/TFSetAccess.h"
#include "gui/editors/TFSet_PDO_Access.h"
#include "gui/editors/TFSet_SDO_Client_Access.h"
#include "gui/editors/TFSet_SDO_Server_Access.h"
#include "gui/editors/TFTransmitJ1939.h"
#include "gui/editors/TFTransmitNMEA.h"
#include "gui/editors/TF_Rec_Info.h"
#include "gui/editors/TF_Sen_Info.h"
#include "gui/mbus/TFMeter_Bus.h"
#include "gui/mbus/TFScanDecode.h"
#include "gui/update/TFAdvanceFunctions.h"
#include "gui/params/TFParGen.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/TFAbout.h"
#include "gui/shell/TFMain.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"
#include "gui/shell/TFSoftOptions.h"
#include "gui/update/TFBootTCP.h"

namespace {

// A command-line check that builds a throwaway workspace for one converter type and opens the main
// window against it. It then shows each dialog the type offers, one at a time, under that main
// window. Each window passes through shoot, which waits for events to settle, runs check on the
// finished layout and saves a screenshot. Every finding goes through cut into the shared counter
// g_cut, and main turns that counter into the printed summary and the exit code.
QTextStream out(stdout);
// Counts findings across all windows, not per window, so one cut anywhere makes the exit code 1.
int g_cut = 0;

// Runs ten rounds of event processing with a 20 ms pause each, about 200 ms in all, so deferred
// layouts, resizes and queued signals finish before geometry is read or the window is grabbed.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

// Inside a scroll area a control may lie outside the visible part on purpose.
bool scrolls(const QWidget *w)
{
    // Walks every ancestor, not just the direct parent, so a control nested deep inside a table or
    // scroll area viewport is still exempt from the bounds check.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    }
    return false;
}

// Prints one finding and counts it; a widget with no object name is reported by its class name so
// the line still points somewhere.
void cut(const QString &window, const QWidget *w, const QString &what)
{
    ++g_cut;
    out << "  CUT " << window << " / " << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                       : w->objectName())
        << ": " << what << "\n";
}

void check(const QString &name, QWidget *window)
{
    // The available geometry of the window's own screen leaves out areas such as taskbars, and the
    // frame includes the title bar, so a window that only fits without decorations is still
    // reported.
    const QRect avail = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    out << name << ": " << window->width() << "x" << window->height() << " (screen " << avail.width() << "x"
        << avail.height() << ")\n";
    // Each dimension is compared separately: with 1280x984 available, a 1300x700 frame is reported
    // for its width alone.
    if (frame.width() > avail.width() || frame.height() > avail.height())
        cut(name, window, QStringLiteral("window %1x%2 larger than the screen").arg(frame.width()).arg(frame.height()));
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // Widgets hidden relative to this window and child top-level windows are skipped, since
        // neither is laid out inside its parent.
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        const QWidget *parent = w->parentWidget();
        // Geometry is in parent coordinates: in a 200x100 parent, a child at 150,10 of size 60x20
        // ends at x=210 and is reported.
        if (!scrolls(w) && parent && !parent->rect().contains(w->geometry()) && !qobject_cast<const QAbstractScrollArea *>(parent))
            cut(name, w,
                QStringLiteral("geometry %1,%2 %3x%4 outside its parent %5x%6")
                    .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height()).arg(parent->width()).arg(parent->height()));
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // Empty, word-wrapped, pixmap and right-aligned labels are exempt, and one pixel of
            // slack is allowed: a hint of 101 in a width of 100 passes, 102 is reported.
            if (!label->text().isEmpty() && !label->wordWrap() && label->pixmap().isNull()
                && label->sizeHint().width() > label->width() + 1 && !(label->alignment() & Qt::AlignRight))
                cut(name, w, QStringLiteral("text \"%1\" needs %2, has %3").arg(label->text()).arg(label->sizeHint().width()).arg(label->width()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // A button with a tooltip is exempt, so a shortened caption whose full text appears on
            // hover is accepted.
            if (!button->text().isEmpty() && button->sizeHint().width() > button->width() + 1 && button->toolTip().isEmpty())
                cut(name, w, QStringLiteral("caption \"%1\" needs %2, has %3").arg(button->text()).arg(button->sizeHint().width()).arg(button->width()));
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            // Allows 16 pixels beside the title text: a title advancing 90 pixels in a
            // 100-pixel-wide box needs 106 and is reported.
            if (group->fontMetrics().horizontalAdvance(group->title()) + 16 > group->width())
                cut(name, w, QStringLiteral("title \"%1\"").arg(group->title()));
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            // Tab widgets get no check of their own; findChildren is recursive, so the controls on
            // their pages are still visited.
            Q_UNUSED(tabs);
        } else if (auto *view = qobject_cast<QTableView *>(w)) {
            QHeaderView *h = view->horizontalHeader();
            for (int c = 0; c < h->count(); ++c) {
                // Hidden and zero-width sections are skipped, as they show no text to cut.
                if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                    continue;
                const QString text = view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                // Eight pixels are added for section padding: a 70-pixel header text in a 75-pixel
                // section needs 78 and is reported.
                const int need = h->fontMetrics().horizontalAdvance(text) + 8;
                if (need > h->sectionSize(c))
                    cut(name, w, QStringLiteral("header \"%1\" needs %2, has %3").arg(text).arg(need).arg(h->sectionSize(c)));
            }
        }
    }
}

// Shows the window, settles, runs the optional before step and settles again, then checks, grabs
// and hides it; the check runs on the same layout that the screenshot records.
void shoot(const QString &outDir, int &n, const QString &name, QWidget *window, const std::function<void()> &before = {})
{
    window->show();
    settle();
    if (before) {
        before();
        settle();
    }
    check(name, window);
    // The counter is raised before use and padded to two digits, so the third window gives
    // OUT_DIR/03-TFAbout.png.
    const QString file = QStringLiteral("%1/%2-%3.png").arg(outDir).arg(++n, 2, 10, QLatin1Char('0')).arg(name);
    window->grab().save(file);
    // Hiding and settling before the next window keeps each shot and check to one dialog at a
    // time.
    window->hide();
    settle();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Missing arguments exit with 2, apart from the 1 used for cut findings.
    if (args.size() < 3) {
        QTextStream(stderr) << "Usage: window-shots TYPE OUT_DIR [LANGUAGE_FILE]\n";
        return 2;
    }
    // A non-numeric TYPE converts to 0 rather than failing.
    const int type = args.at(1).toInt();
    const QString outDir = args.at(2);
    // Creates any missing parent folders of the output folder as well.
    QDir().mkpath(outDir);
    MessageBox::setScripted(true);

    // The temporary home is removed when main returns, so nothing the windows write outlasts the
    // run.
    QTemporaryDir home;
    {
        Workspace setup(type, home.path());
        setup.startUp();
        setup.createProject(QStringLiteral("Plant"));
        setup.saveSettings();
        if (args.size() > 3) {
            // The language file is copied under its own name and selected by its base name, so a
            // file named de.lang sets the language to de.
            QFile::copy(args.at(3), setup.languageFolder() + QLatin1Char('/') + QFileInfo(args.at(3)).fileName());
            setup.settings().language = QFileInfo(args.at(3)).completeBaseName();
            setup.saveSettings();
        }
    }
    TFMain main(type, home.path());
    Workspace &ws = main.workspace();
    int n = 0;
    // The main window gets its own shot first; shoot hides it, so it is shown again to stay as the
    // parent of every dialog that follows.
    shoot(outDir, n, QStringLiteral("TFMain"), &main);
    main.show();
    settle();

    // Owns every dialog; being declared after main, it is destroyed first, so each dialog is
    // deleted while its parent window still exists.
    std::vector<std::unique_ptr<QWidget>> windows;
    auto add = [&](const QString &name, QWidget *w, const std::function<void()> &before = {}) {
        windows.emplace_back(w);
        shoot(outDir, n, name, w, before);
    };
    // These four windows are shot for every type; the ones after them depend on what the catalogue
    // offers the type.
    add(QStringLiteral("TFNew_Project"), new TFNew_Project(ws, &main));
    add(QStringLiteral("TFOpenConf"), new TFOpenConf(ws, &main));
    add(QStringLiteral("TFSoftOptions"), new TFSoftOptions(type, ws, &main));
    add(QStringLiteral("TFAbout"), new TFAbout(type, &main));
    if (VariantCatalogue::hasStep(type, Step::SetCommunication))
        add(QStringLiteral("TFParGen"), new TFParGen(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::SdoServer))
        add(QStringLiteral("TFSet_SDO_Server_Access"), new TFSet_SDO_Server_Access(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::SdoClient))
        add(QStringLiteral("TFSet_SDO_Client_Access"), new TFSet_SDO_Client_Access(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::PdoAccess))
        add(QStringLiteral("TFSet_PDO_Access"), new TFSet_PDO_Access(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::ReStart))
        add(QStringLiteral("TFReStart_Devices"), new TFReStart_Devices(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::NodeGuard))
        add(QStringLiteral("TFNodeGuard"), new TFNodeGuard(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::CanRecFrame))
        add(QStringLiteral("TFCAN_Rec_Frames"), new TFCAN_Rec_Frames(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::CanRecInfo))
        add(QStringLiteral("TF_Rec_Info"), new TF_Rec_Info(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::CanSendFrame))
        add(QStringLiteral("TFCAN_Send_Frame"), new TFCAN_Send_Frame(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::CanSendInfo))
        add(QStringLiteral("TF_Sen_Info"), new TF_Sen_Info(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::DNetNet))
        add(QStringLiteral("TFDNet"), new TFDNet(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::DNetOffset))
        add(QStringLiteral("TFDefOffset"), new TFDefOffset(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::J1939Rec))
        add(QStringLiteral("TFReceiveJ1939"), new TFReceiveJ1939(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::J1939Send))
        add(QStringLiteral("TFTransmitJ1939"), new TFTransmitJ1939(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::NmeaRec))
        add(QStringLiteral("TFReceiveNMEA"), new TFReceiveNMEA(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::NmeaSend))
        add(QStringLiteral("TFTransmitNMEA"), new TFTransmitNMEA(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::SnmpTrap))
        add(QStringLiteral("TFSNMP_Trap_Access"), new TFSNMP_Trap_Access(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::DmxDefault))
        add(QStringLiteral("TFDMXDefVal"), new TFDMXDefVal(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::MBus))
        add(QStringLiteral("TFMeter_Bus"), new TFMeter_Bus(ws, type, &main));
    // The scan window is keyed to a non-zero device code rather than to a catalogue step.
    if (CommonRoutines::scanDeviceCode(type) != 0)
        add(QStringLiteral("TFScanDecode"), new TFScanDecode(&main));
    // Each of the two editors is shown only when its table file is among the type's table files.
    if (VariantCatalogue::hasStep(type, Step::SetAccess)) {
        const QStringList files = VariantCatalogue::tableFiles(type);
        if (files.contains(ModbusMasterFiles::fileName()))
            add(QStringLiteral("TFSetAccess"), new TFSetAccess(ws, type, &main));
        if (files.contains(ModbusTcpMasterFiles::fileName()))
            add(QStringLiteral("TFModbus_TCP_Master_Set_Access"), new TFModbus_TCP_Master_Set_Access(ws, type, &main));
    }
    if (AdvancedFunctions::offered(type))
        add(QStringLiteral("TFAdvanceFunctions"), new TFAdvanceFunctions(ws, type, &main));
    if (VariantCatalogue::hasStep(type, Step::ProfinetXml))
        add(QStringLiteral("TFProfinetFileName"), new TFProfinetFileName(ws, type, &main));
    // Shot for every type, after all conditional windows.
    add(QStringLiteral("TFBootTCP"), new TFBootTCP(ws, type, &main));
    out << (g_cut ? QStringLiteral("%1 cut\n").arg(g_cut) : QStringLiteral("nothing cut\n"));
    out.flush();
    // Exit code 0 means nothing was cut anywhere, 1 means at least one finding.
    return g_cut ? 1 : 0;
}
