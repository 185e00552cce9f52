#pragma once
#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>

#include "core/shell/VariantCatalogue.h"
#include "core/shell/Workspace.h"

class ClickLabel;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class TFAbout;
class TFNew_Project;
class TFOpenConf;
class TFSoftOptions;

// The main window: identity of the converter, the active project, one button per step,
// the start-up of the program, the language switch of all windows and the release check.
//
// Steps are table-driven: a step whose window exists is wired with setStepAction (see
// StepWiring.cpp); every other step of the type stays visible and disabled.
class TFMain : public QWidget {
    Q_OBJECT
public:
    using ScanDecodeAction = std::function<void(int deviceCode, const QString &mbusPath)>;

    TFMain(int converterType, const QString &programFolder, QWidget *parent = nullptr);
    ~TFMain() override;

    int converterType() const { return m_type; }
    Workspace &workspace() { return m_workspace; }
    TFSoftOptions *softOptions() const { return m_softOptions; }
    TFAbout *about() const { return m_about; }

    // Wiring. A wired step is enabled (subject to the SNMP rule); an unwired one is not.
    void setStepAction(Step step, std::function<void()> action);
    bool hasStepAction(Step step) const { return m_actions.contains(step); }
    void setScanDecodeAction(ScanDecodeAction action);
    void setAdvancedFunctionsAction(std::function<void()> action);
    // "I/O Map": the process image of the active project (types with a PROFINET side).
    void setIoMapAction(std::function<void()> action);
    // For a window that does not register itself with LanguageRegistry: its Set_Lang runs
    // with Change_Language for as long as the main window lives.
    void registerLanguageWindow(const QString &name, std::function<void()> setLang);
    // The EDS step's save dialog, starting in the project folder; empty when cancelled.
    QString chooseEdsPath();

    QPushButton *stepButton(Step step) const { return m_buttons.value(step); }
    QPushButton *scanDecodeButton() const { return m_scanDecode; }
    QPushButton *ioMapButton() const { return m_ioMap; }
    QTimer *updateTimer() const { return m_timer; }

    void Set_Lang();
    void showActiveConfiguration();
    // Rebuilds the language table for `language`; answers the language in use.
    QString buildLanguage(const QString &language);
    // Re-applies the language table to every window registered with LanguageRegistry (the
    // main window registers first, every other window when it is created).
    void Change_Language();
    bool Save_Setting();
    // "Set SNMP Access" and "SNMP MIB" for types 18, 19, 30, 1018 and 21.
    void evaluateSnmpButtons();
    // The update timer runs exactly while both internet switches are on.
    void applyUpdateTimerSwitch();
    // What the update timer does when it fires.
    void runUpdateCheck();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layoutControls();
    void layoutSteps();
    // The window's size: the whole step page when the screen holds it, else what the screen
    // holds, the page scrolling inside.
    void fitToScreen();
    void refreshStepStates();
    void onStep(Step step);
    void onScanDecode();
    void onOptions();

    int m_type;
    Workspace m_workspace;
    QWidget *m_page = nullptr;              // every control, at the drawn positions
    QScrollArea *m_scroll = nullptr;
    QHash<Step, QString> m_fullCaptions;    // step captions, whole (the buttons may show them cut)
    QLabel *m_swCode = nullptr;
    QLabel *m_swDesc = nullptr;
    QLabel *m_begin = nullptr;
    QLabel *m_nameConf = nullptr;
    QLabel *m_nameConfL2 = nullptr;
    QPushButton *m_info = nullptr;
    QPushButton *m_opz = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_scanDecode = nullptr;
    QPushButton *m_ioMap = nullptr;
    std::function<void()> m_ioMapAction;
    ClickLabel *m_webLink = nullptr;
    ClickLabel *m_updateLink = nullptr;
    QTimer *m_timer = nullptr;
    QHash<Step, QPushButton *> m_buttons;
    QHash<Step, std::function<void()>> m_actions;
    ScanDecodeAction m_scanDecodeAction;
    QList<QLabel *> m_stepLabels;
    bool m_snmpAllowed = true;
    TFNew_Project *m_newProject = nullptr;
    TFOpenConf *m_openConf = nullptr;
    TFAbout *m_about = nullptr;
    TFSoftOptions *m_softOptions = nullptr;
};
