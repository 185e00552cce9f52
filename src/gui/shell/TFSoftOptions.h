#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class ClickLabel;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class Workspace;

// "Software Options": language choice, the internet switches with the release check, the
// advanced functions entry and the two table preferences. OK copies the choices into the
// settings; Cancel leaves the settings as they were and takes back a language switch.
class TFSoftOptions : public QDialog {
    Q_OBJECT
public:
    static constexpr int TilesPerPage = 6;

    TFSoftOptions(int converterType, Workspace &workspace, QWidget *parent = nullptr);

    void Set_Lang();
    // Rebuilds the language table for a language and re-applies every window's texts.
    void setLanguageSwitcher(std::function<void(const QString &language)> switcher);
    void setAdvancedFunctionsAction(std::function<void()> action);

    // The show routine: reloads everything from the settings and the language folder.
    void reload();
    QStringList languages() const { return m_languages; }
    QString languageInUse() const { return m_languageInUse; }
    int page() const { return m_page; }
    int pageCount() const { return (int(m_languages.size()) + 5) / TilesPerPage; }
    void showPage(int page);
    // A click on tile 1..6 of the page shown.
    void chooseTile(int tile);
    void checkUpdate();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyConnectionRules();
    void onOk();

    int m_type;
    Workspace &m_workspace;
    QTabWidget *m_pages;
    QLabel *m_selLang;
    QList<ClickLabel *> m_flags;
    QList<ClickLabel *> m_names;
    QLabel *m_pageLabel;
    QPushButton *m_prev;
    QPushButton *m_next;
    QCheckBox *m_enCon;
    QCheckBox *m_update;
    QPushButton *m_checkUpdate;
    ClickLabel *m_checkLink;
    QPushButton *m_advanced;
    QCheckBox *m_jump;
    QCheckBox *m_autoSize;
    QPushButton *m_ok;
    QPushButton *m_cancel;

    QStringList m_languages;
    int m_page = 1;
    QString m_languageInUse;
    QString m_languageAtOpen;       // the language in effect when the window was shown
    bool m_updateAvailable = false;
    std::function<void(const QString &)> m_switcher;
    std::function<void()> m_advancedAction;
};
