#include "gui/steps/StepWiring.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QFileInfo>

#include <memory>

#include "core/descriptors/EdsWriter.h"
#include "core/descriptors/GsdWriter.h"
#include "core/descriptors/GsdmlWriter.h"
#include "core/descriptors/MibWriter.h"
#include "core/project/MBusProject.h"
#include "core/project/ProjectChecks.h"
#include "core/editors/TableRegistry.h"
#include "core/editors/ModbusTcpMasterFiles.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "gui/descriptors/ProfibusGsdStep.h"
#include "gui/descriptors/TFProfinetFileName.h"
#include "gui/shell/FileDialogs.h"
#include "gui/editors/TFDNet.h"
#include "gui/editors/TFDefOffset.h"
#include "gui/editors/TFCAN_Rec_Frames.h"
#include "gui/editors/TFCAN_Send_Frame.h"
#include "gui/editors/TFDMXDefVal.h"
#include "gui/editors/TFNodeGuard.h"
#include "gui/editors/TFReceiveJ1939.h"
#include "gui/editors/TFReceiveNMEA.h"
#include "gui/editors/TFReStart_Devices.h"
#include "gui/editors/TFSNMP_Trap_Access.h"
#include "gui/editors/TFModbus_TCP_Master_Set_Access.h"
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
#include "gui/params/TFParGen.h"
#include "gui/project/TFIOMap.h"
#include "gui/update/TFAdvanceFunctions.h"
#include "gui/update/TFBootTCP.h"
#include "gui/update/UpdateDeviceStep.h"
#include "gui/shell/MessageBox.h"
#include "gui/shell/TFMain.h"

namespace {

void showOutcome(QWidget *parent, const DescriptorResult &result)
{
    if (!result.ok)
        MessageBox::error(parent, result.message);
    else if (!result.warnings.isEmpty())
        MessageBox::information(parent, result.warnings.join(QLatin1Char('\n')));
}

// The step's window, created on its first opening (it takes the language then in effect and
// registers for later changes) and kept for the rest of the run.
template <typename Window>
Window &lazily(TFMain &main, Window *&window)
{
    if (!window)
        window = new Window(main.workspace(), main.converterType(), &main);
    return *window;
}

// Where a step action keeps its window: shared by every copy of the action (the main window
// may call a copy), so that each opening finds the window of the first.
template <typename Window>
std::shared_ptr<Window *> windowSlot()
{
    return std::make_shared<Window *>(nullptr);
}

// Wires the step when the type shows it: its window opens modally.
template <typename Window>
void wireWindow(TFMain &main, Step step)
{
    if (!VariantCatalogue::hasStep(main.converterType(), step))
        return;
    main.setStepAction(step, [&main, window = windowSlot<Window>()] { lazily(main, *window).exec(); });
}

void wireDescriptors(TFMain &main)
{
    const int type = main.converterType();
    if (VariantCatalogue::hasStep(type, Step::Eds)) {
        main.setStepAction(Step::Eds, [&main, type] {
            const QString path = main.chooseEdsPath();
            if (path.isEmpty())
                return;
            showOutcome(&main,
                        EdsWriter::write(type, main.workspace().projectFolder(), path, QDateTime::currentDateTime()));
        });
    }
    if (VariantCatalogue::hasStep(type, Step::SnmpMib)) {
        main.setStepAction(Step::SnmpMib, [&main, type] {
            const QString path = FileDialogs::saveFileName(&main, main.workspace().projectFolder(),
                                                           QStringLiteral("Management Information Base (*.mib)"),
                                                           QStringLiteral("mib"));
            if (path.isEmpty())
                return;
            if (QFileInfo::exists(path)
                && MessageBox::ask(&main, Lang::text(LangIndex::TableRows::AskOverwriteFile), QMessageBox::Yes | QMessageBox::No)
                       != QMessageBox::Yes)
                return;
            const DescriptorResult r = MibWriter::write(type, main.workspace().projectFolder(), path);
            if (!r.ok)
                MessageBox::error(&main, r.message);
        });
    }
    if (GsdWriter::writesGsd(type))
        main.setStepAction(Step::ProfibusGsd, [&main] { Profibus_GSD(&main, main.workspace()); });
    if (!VariantCatalogue::hasStep(type, Step::ProfinetXml))
        return;
    main.setStepAction(Step::ProfinetXml, [&main, type, window = windowSlot<TFProfinetFileName>()] {
        TFProfinetFileName &fileName = lazily(main, *window);
        if (fileName.exec() != QDialog::Accepted)
            return;
        const QString composed = fileName.Name_File_XML();
        const QString picked = FileDialogs::saveFileName(&main, main.workspace().projectFolder() + QLatin1Char('/') + composed,
                                                         QStringLiteral("PROFINET XML (*.xml)"), QStringLiteral("xml"));
        if (picked.isEmpty())
            return;
        const QString path = GsdmlWriter::targetPath(picked, composed);
        if (QFileInfo::exists(path)
            && MessageBox::ask(&main, Lang::text(196), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        showOutcome(&main, GsdmlWriter::write(type, main.workspace().projectFolder(), path));
    });
}

} // namespace

// One place where every step is wired to its window; each window is created on its first
// opening and kept for the rest of the run. The main window checks the active project before any action runs and
// re-reads the SNMP switches after Set Communication.
namespace {

// Shows the row of the entry in the table window that has just opened: the tab of its
// section, then the row.
void showRow(const TableRegistration *registration, const ImageEntry &entry)
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        return;
    int section = 0;
    for (int i = 0; registration && i < registration->sections.size(); ++i) {
        if (entry.section == QLatin1StringView(registration->sections.at(i).element))
            section = i;
    }
    if (auto *tabs = window->findChild<QTabWidget *>())
        tabs->setCurrentIndex(section);
    for (QTableView *view : window->findChildren<QTableView *>()) {
        if (!view->isVisibleTo(window) || !view->model() || entry.row < 1 || entry.row > view->model()->rowCount())
            continue;
        view->setCurrentIndex(view->model()->index(entry.row - 1, 0));
        view->selectRow(entry.row - 1);
        break;
    }
}

// The I/O Map: a window of its own beside the main window; double-clicking a value opens
// the step window that edits its file at its row.
void wireIoMap(TFMain &main)
{
    if (!ProcessImage::hasMap(main.converterType()))
        return;
    main.setIoMapAction([&main, window = static_cast<TFIOMap *>(nullptr)]() mutable {
        if (!window) {
            window = new TFIOMap(main.converterType(), main.workspace().projectFolder(), &main);
            window->setOpenRow([&main](const ImageEntry &entry) {
                for (const ProjectCheckStep &s : ProjectChecks::steps(main.converterType())) {
                    QPushButton *button = main.stepButton(s.step);
                    if (s.file.compare(entry.file, Qt::CaseInsensitive) != 0 || !button || !button->isEnabled())
                        continue;
                    const TableRegistration *registration = TableRegistry::find(entry.file);
                    QTimer::singleShot(0, &main, [registration, entry] { showRow(registration, entry); });
                    button->click();
                    return;
                }
            });
        } else {
            window->setProject(main.workspace().projectFolder());
        }
        window->show();
        window->raise();
        window->activateWindow();
    });
}

} // namespace

void wireSteps(TFMain &main)
{
    wireIoMap(main);
    wireWindow<TFParGen>(main, Step::SetCommunication);
    wireWindow<TFCAN_Rec_Frames>(main, Step::CanRecFrame);
    wireWindow<TF_Rec_Info>(main, Step::CanRecInfo);
    wireWindow<TFCAN_Send_Frame>(main, Step::CanSendFrame);
    wireWindow<TF_Sen_Info>(main, Step::CanSendInfo);
    wireWindow<TFSet_PDO_Access>(main, Step::PdoAccess);
    wireWindow<TFSet_SDO_Client_Access>(main, Step::SdoClient);
    wireWindow<TFSet_SDO_Server_Access>(main, Step::SdoServer);
    wireWindow<TFReStart_Devices>(main, Step::ReStart);
    wireWindow<TFNodeGuard>(main, Step::NodeGuard);
    wireWindow<TFDNet>(main, Step::DNetNet);
    wireWindow<TFDefOffset>(main, Step::DNetOffset);
    wireWindow<TFReceiveJ1939>(main, Step::J1939Rec);
    wireWindow<TFTransmitJ1939>(main, Step::J1939Send);
    wireWindow<TFReceiveNMEA>(main, Step::NmeaRec);
    wireWindow<TFTransmitNMEA>(main, Step::NmeaSend);
    wireWindow<TFSNMP_Trap_Access>(main, Step::SnmpTrap);
    wireWindow<TFDMXDefVal>(main, Step::DmxDefault);
    wireWindow<TFMeter_Bus>(main, Step::MBus);
    main.setScanDecodeAction([&main, window = static_cast<TFScanDecode *>(nullptr)](int deviceCode,
                                                                                 const QString &mbusPath) mutable {
        if (!window)
            window = new TFScanDecode(&main);
        // A project without a network yet gets one in its folder.
        window->setTarget(deviceCode, mbusPath.isEmpty() ? MBusProject::networkPath(main.workspace().projectFolder()) : mbusPath);
        window->exec();
    });
    // "Set Access" of the types whose requests are ModbusM_SetAccess.xml (the TCP masters have their own).
    if (VariantCatalogue::tableFiles(main.converterType()).contains(ModbusMasterFiles::fileName()))
        wireWindow<TFSetAccess>(main, Step::SetAccess);
    if (VariantCatalogue::tableFiles(main.converterType()).contains(ModbusTcpMasterFiles::fileName()))
        wireWindow<TFModbus_TCP_Master_Set_Access>(main, Step::SetAccess);
    if (AdvancedFunctions::offered(main.converterType())) {
        main.setAdvancedFunctionsAction([&main, window = static_cast<TFAdvanceFunctions *>(nullptr)]() mutable {
            lazily(main, window).exec();
        });
    }
    wireDescriptors(main);

    // Update Device: compile, write the bank files, then the Update Device window; nothing
    // opens when the compile or a write fails.
    main.setStepAction(Step::UpdateDevice, [&main, window = windowSlot<TFBootTCP>()] {
        Update_Device(&main, main.workspace(), lazily(main, *window));
    });
}
