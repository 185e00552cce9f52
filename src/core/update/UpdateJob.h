#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the user ticked in the Update Device window.
struct UpdateOptions {
    bool firmware = false;       // CB_Firmware
    bool readFirmware = false;   // CB_Read_Firm
    bool project = false;        // CB_Conf
    bool readProject = false;    // CB_Read_Conf
};

// The folders an update reads from: the program folder (its MASTER folder holds the
// firmware images) and the active project folder (its bin folder holds the bank files).
struct UpdateFolders {
    QString program;
    QString project;

    QString master() const { return program + QStringLiteral("/MASTER"); }
};

// One "Operation" of the job file; every field is the element's text.
struct UpdateOperation {
    QString protectionEnabled;
    QString fileName;
    QString startAddress;
    QString bankType;
    QString readBack;
    QString writeCss;
    QString addressCss;
    QString commandCss;
    bool hasInternalData = true;   // the four Ope_Write_Internal_Data .. Ope_WID_Data children
    QString widAddress = QStringLiteral("0x78300");
    QString widCommand = QStringLiteral("0x0B");
    QString widData;
    QString goToAppAfter;
};

// The update job file "Ethernet_Update.xml" as the updater reads it.
struct UpdateJobFile {
    QString title;
    QString address;
    QString applicationPort;
    QString addressProtection;
    QString addressProtectionSec;        // empty: the element is not written
    QStringList protections;
    QList<UpdateOperation> operations;
    bool hasStm32 = false;               // the second processor of type 12
    QList<UpdateOperation> stm32Operations;

    QByteArray toXml() const;
    // Every image the operations write, in order.
    QStringList images() const;
};

namespace UpdateJob {

QString jobFileName();   // "Ethernet_Update.xml"

// True when the type hands the update over through the job file; the nine older types
// (1, 2, 3, 5, 7, 14, 22, 23, 24) pass everything on the updater's command line instead.
bool usesJobFile(int type);

// The updater program of the type, as it is named beside the program ("Ethernet_Update.exe",
// "TCP_5105_Update.exe", ...).
QString updaterName(int type);

// The updater in the program folder: the exact name first, then the name without ".exe"
// (the form it takes outside Windows). Empty when neither is an executable file.
QString findUpdater(const QString &programFolder, int type);

// Types whose firmware depends on the SNMP map type (16, 17, 18, 19, 30, 37, 1018).
bool needsMapType(int type);
// The SNMP map type of the project (Get_Map_Type_5118): 1 for types 30 and 1018 and when
// ParGen.xml is absent; otherwise the integer of "SNMP_MapType", 0 when missing or not a number.
int Get_Map_Type_5118(int type, const QString &parGenPath);

// The job file for the type (general, M-Bus or new-boot variant). Paths use the platform's
// separators. Meaningful only when usesJobFile(type).
UpdateJobFile build(int type, const UpdateOptions &options, const QString &address,
                    const UpdateFolders &folders, int mapType);

// The arguments of the per-type updaters, one item per argument (the updater sees the same
// words a command line would give it, without quoting).
QStringList commandLine(int type, const UpdateOptions &options, const QString &address,
                        const UpdateFolders &folders);

// The files an update needs before the updater may start: the images of the job file, or
// for the per-type updaters the firmware image (when "Firmware" is ticked) and the bank file
// or bin folder (when "Project" is ticked).
QStringList requiredFiles(int type, const UpdateOptions &options, const UpdateFolders &folders,
                          const UpdateJobFile &job);

// Empty when the options can be carried out for the type; else the reason why not.
QString refusal(int type, const UpdateOptions &options);

} // namespace UpdateJob
