/*
 * Turns a converter type and the user's ticked options into one of two hand-overs to an external
 * updater: a job file model (UpdateJobFile, written out by toXml) or a per-type command line, plus
 * the list of files that must exist first. build starts from header (title, ports, protection
 * addresses and codes) and then, by the type's update layout in the variant catalogue, appends
 * operations through buildGeneral, buildMBus or buildNewBoot; buildGeneral may add a
 * second-processor section through buildStm32. Each operation is plain element text, and
 * writeOperations emits them in list order, so the order of appends is the order in the file.
 * requiredFiles and refusal let a caller check a request before anything is started.
 */
#include "core/update/UpdateJob.h"

#include "core/params/ParGenKeys.h"
#include "core/params/SnmpMapType.h"
#include "core/shell/ProjectXml.h"
#include "core/shell/VariantCatalogue.h"
#include "core/update/ProtectionCodes.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The job file writes its flags as the texts "1" and "0".
QString yes(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The type's variant number in decimal, used to build firmware and updater file names such as
// "Sim" followed by that number.
QString variantText(int type)
{
    return QString::number(VariantCatalogue::record(type).variantNumber);
}

bool isCommandLineType(int t)
{
    return VariantCatalogue::record(t).updaterMode == UpdaterMode::CommandLine;
}

// Firmware image written to the first processor.
UpdateOperation firmwareOperation(const UpdateOptions &o)
{
    UpdateOperation op;
    op.bankType = QStringLiteral("1");
    op.readBack = yes(o.readFirmware);
    op.writeCss = QStringLiteral("1");
    op.startAddress = QStringLiteral("0x8000");
    op.addressCss = QStringLiteral("0x78100");
    op.commandCss = QStringLiteral("0x0B");
    // With the project ticked, bank-file operations are appended after the firmware, so only the
    // last image operation sets the go-to-application flag.
    op.goToAppAfter = o.project ? QStringLiteral("0") : QStringLiteral("1");
    return op;
}

// Device image (bank file) written to the first processor.
UpdateOperation imageOperation(const UpdateOptions &o, const QString &file, const QString &start,
                               bool goToApp)
{
    // Bank files are bank type 2 and never write the CSS; read-back follows the "read project"
    // option, not the firmware one.
    UpdateOperation op;
    op.fileName = file;
    op.startAddress = start;
    op.bankType = QStringLiteral("2");
    op.readBack = yes(o.readProject);
    op.writeCss = QStringLiteral("0");
    op.addressCss = QStringLiteral("0x50100");
    op.commandCss = QStringLiteral("0x0B");
    op.goToAppAfter = yes(goToApp);
    return op;
}

UpdateJobFile header(int type, const QString &address)
{
    const VariantRecord &r = VariantCatalogue::record(type);
    UpdateJobFile job;
    job.title = r.brand + QStringLiteral(" - ") + r.softwareCode + QStringLiteral(" Ethernet Update");
    job.address = address;
    job.applicationPort = QString::number(r.applicationPort);
    // The new-boot layout keeps its protection area at a different address from all other layouts.
    job.addressProtection = r.updateLayout == UpdateLayout::NewBoot ? QStringLiteral("0x07800") : QStringLiteral("0x78000");
    // Only two-generation types get the second protection address; a one-generation type leaves it
    // empty, and toXml then omits the element.
    if (ProtectionCodes::isTwoGeneration(type))
        job.addressProtectionSec = QStringLiteral("0x07800");
    job.protections = ProtectionCodes::protections(type);
    return job;
}

// For example, a variant number of 5118 with fixMapFirmware set, map type 0 and secondGeneration
// gives "/Sim5118_FixMap_K64.sim"; with map type 1 and the first generation it gives
// "/Sim5118.sim".
QString firmwareName(int type, int mapType, bool secondGeneration)
{
    const VariantRecord &r = VariantCatalogue::record(type);
    // firmwareOf lets a type reuse another type's firmware image name; a negative value means its
    // own.
    QString base = QStringLiteral("Sim") + variantText(r.firmwareOf >= 0 ? r.firmwareOf : type);
    if (r.fixMapFirmware && mapType != 1)
        base += QStringLiteral("_FixMap");
    if (secondGeneration)
        base += QStringLiteral("_K64");
    return QLatin1Char('/') + base + QStringLiteral(".sim");
}

// The M-Bus converters' codes of each hardware generation.
QString mbusGenerationA()
{
    using ProtectionCodes::mbus;
    // One operation carries several codes here, joined as "code, code, code", one for each
    // first-generation M-Bus code.
    return QStringList{mbus(1), mbus(2), mbus(4)}.join(QStringLiteral(", "));
}

QString mbusGenerationB()
{
    using ProtectionCodes::mbus;
    return QStringList{mbus(3), mbus(5)}.join(QStringLiteral(", "));
}

// The type's bank files in job order, each with its protection code.
QList<UpdateOperation> images(int t, const UpdateOptions &o, const UpdateFolders &f)
{
    const QString bin = f.project + QStringLiteral("/bin/");
    QList<UpdateOperation> operations;
    // The image list is read up to the first entry without a file; entries after it are ignored.
    for (const UpdateImage &image : VariantCatalogue::record(t).updateImages) {
        if (!image.file)
            break;
        // The start address becomes upper-case hex padded to five digits: 0x8000 gives "0x08000",
        // while longer values keep all their digits.
        const QString start = QStringLiteral("0x") + QString::number(image.start, 16).toUpper().rightJustified(5, QLatin1Char('0'));
        UpdateOperation op = imageOperation(o, native(bin + QLatin1String(image.file)), start, image.goToApp);
        // For a one-generation type codeA and codeB are empty, so an A or B image then carries an
        // empty protection field.
        switch (image.code) {
        case ImageCode::None: break;
        case ImageCode::A: op.protectionEnabled = ProtectionCodes::codeA(t); break;
        case ImageCode::B: op.protectionEnabled = ProtectionCodes::codeB(t); break;
        case ImageCode::MBusA: op.protectionEnabled = mbusGenerationA(); break;
        case ImageCode::MBusB: op.protectionEnabled = mbusGenerationB(); break;
        case ImageCode::MBus5: op.protectionEnabled = ProtectionCodes::mbus(5); break;
        }
        operations << op;
    }
    return operations;
}

void buildGeneral(UpdateJobFile &job, int t, const UpdateOptions &o, const UpdateFolders &f, int mapType)
{
    const bool twoGen = ProtectionCodes::isTwoGeneration(t);
    const QString codeA = ProtectionCodes::codeA(t);
    const QString codeB = ProtectionCodes::codeB(t);

    // A two-generation type without a firmware image writes only the second-generation firmware
    // below.
    if (o.firmware && VariantCatalogue::record(t).firmwareImage) {
        UpdateOperation op = firmwareOperation(o);
        op.protectionEnabled = codeA;
        op.fileName = native(f.master() + firmwareName(t, mapType, false));
        job.operations << op;
    }
    // Firmware operations are appended before the images, generation A before generation B.
    if (o.firmware && twoGen) {
        UpdateOperation op = firmwareOperation(o);
        op.protectionEnabled = codeB;
        op.fileName = native(f.master() + firmwareName(t, mapType, true));
        // The second generation takes its CSS at another address and with another command than
        // firmwareOperation's defaults.
        op.addressCss = QStringLiteral("0x7A00");
        op.commandCss = QStringLiteral("0x02");
        job.operations << op;
    }
    if (o.project)
        job.operations << images(t, o, f);
}

// Fills the separate STM32 operation list, which toXml writes under its own element. The firmware
// file name is fixed for every type that reaches here.
void buildStm32(UpdateJobFile &job, const UpdateOptions &o, const UpdateFolders &f)
{
    job.hasStm32 = true;
    if (o.firmware) {
        UpdateOperation op = firmwareOperation(o);
        op.fileName = native(f.master() + QStringLiteral("/Sim5112_STM32.sim"));
        op.startAddress = QStringLiteral("0x08040000");
        op.addressCss = QStringLiteral("0x08020400");
        op.commandCss = QStringLiteral("0x02");
        // This firmware operation writes none of the four internal-data elements.
        op.hasInternalData = false;
        job.stm32Operations << op;
    }
    if (o.project) {
        UpdateOperation op = imageOperation(o, native(f.project + QStringLiteral("/bin/bank1.bin")),
                                            QStringLiteral("0x08020800"), true);
        op.widAddress = QStringLiteral("0x07810");
        op.widCommand = QStringLiteral("0x02");
        op.widData = QStringLiteral("0x00, 0x00, 0x00, 0x01");
        job.stm32Operations << op;
    }
}

void buildMBus(UpdateJobFile &job, int t, const UpdateOptions &o, const UpdateFolders &f)
{
    const QString sim = QStringLiteral("/Sim") + variantText(t);
    if (o.firmware) {
        UpdateOperation op = firmwareOperation(o);
        op.protectionEnabled = mbusGenerationA();
        op.fileName = native(f.master() + sim + QStringLiteral(".sim"));
        op.widAddress = QStringLiteral("0x78200");
        job.operations << op;
        // The second operation is a copy of the first with its protection codes, file and WID
        // address changed; every other field stays the same.
        op.protectionEnabled = mbusGenerationB();
        op.fileName = native(f.master() + sim + QStringLiteral("_B244.sim"));
        op.widAddress = QStringLiteral("0x78300");
        job.operations << op;
    }
    if (o.project)
        job.operations << images(t, o, f);
}

void buildNewBoot(UpdateJobFile &job, int t, const UpdateOptions &o, const UpdateFolders &f)
{
    // Takes the operation by value, so the new-boot CSS and WID values overwrite those of both the
    // firmware and every image operation without touching images' own result.
    auto newBoot = [](UpdateOperation op) {
        op.addressCss = QStringLiteral("0x07A00");
        op.commandCss = QStringLiteral("0x02");
        op.widAddress = QStringLiteral("0x07810");
        op.widCommand = QStringLiteral("0x02");
        op.widData = QStringLiteral("0x00, 0x00, 0x00, 0x01");
        return op;
    };
    if (o.firmware) {
        UpdateOperation op = firmwareOperation(o);
        op.fileName = native(f.master() + QStringLiteral("/Sim") + variantText(t) + QStringLiteral(".sim"));
        job.operations << newBoot(op);
    }
    // Without the project ticked, the job holds at most the firmware operation.
    if (!o.project)
        return;
    for (const UpdateOperation &op : images(t, o, f))
        job.operations << newBoot(op);
}

// Every operation gets the same element sequence; the fields not kept in UpdateOperation are
// written with constant texts.
void writeOperations(QXmlStreamWriter &x, const QList<UpdateOperation> &operations)
{
    x.writeStartElement(QStringLiteral("Operations"));
    for (const UpdateOperation &op : operations) {
        x.writeStartElement(QStringLiteral("Operation"));
        x.writeTextElement(QStringLiteral("Ope_Protection_Enabled"), op.protectionEnabled);
        x.writeTextElement(QStringLiteral("Ope_GoToBoot_Before"), QStringLiteral("0"));
        x.writeTextElement(QStringLiteral("Ope_GoToApp_Before"), QStringLiteral("0"));
        x.writeTextElement(QStringLiteral("Ope_IP_Address"), QString());
        x.writeTextElement(QStringLiteral("Ope_Port"), QStringLiteral("2008"));
        x.writeTextElement(QStringLiteral("Ope_Port_Sec"), QStringLiteral("2007"));
        x.writeTextElement(QStringLiteral("Ope_Erase_Memory"), QStringLiteral("0"));
        x.writeTextElement(QStringLiteral("Ope_FileName"), op.fileName);
        x.writeTextElement(QStringLiteral("Ope_Start_Address"), op.startAddress);
        x.writeTextElement(QStringLiteral("Ope_Memory_Type"), QStringLiteral("0"));
        x.writeTextElement(QStringLiteral("Ope_Bank_Type"), op.bankType);
        x.writeTextElement(QStringLiteral("Ope_Read_Back"), op.readBack);
        x.writeTextElement(QStringLiteral("Ope_Write_CSS"), op.writeCss);
        x.writeTextElement(QStringLiteral("Ope_Address_CSS"), op.addressCss);
        x.writeTextElement(QStringLiteral("Ope_Command_CSS"), op.commandCss);
        // Ope_Write_Internal_Data is always "0", even when the WID fields are filled in.
        if (op.hasInternalData) {
            x.writeTextElement(QStringLiteral("Ope_Write_Internal_Data"), QStringLiteral("0"));
            x.writeTextElement(QStringLiteral("Ope_WID_Address"), op.widAddress);
            x.writeTextElement(QStringLiteral("Ope_WID_Command"), op.widCommand);
            x.writeTextElement(QStringLiteral("Ope_WID_Data"), op.widData);
        }
        x.writeTextElement(QStringLiteral("Ope_GoToApp_After"), op.goToAppAfter);
        x.writeEndElement();
    }
    x.writeEndElement();
}

} // namespace

QByteArray UpdateJobFile::toXml() const
{
    ProjectXml::Writer w;
    QXmlStreamWriter &x = w.xml();
    x.writeStartElement(QStringLiteral("Ethernet_Update"));
    x.writeTextElement(QStringLiteral("Version"), QStringLiteral("1000"));
    x.writeTextElement(QStringLiteral("Title"), title);
    x.writeTextElement(QStringLiteral("IP_Address_Dev"), address);
    x.writeTextElement(QStringLiteral("Application_Port"), applicationPort);
    x.writeTextElement(QStringLiteral("Boot_Port"), QStringLiteral("2008"));
    x.writeTextElement(QStringLiteral("Boot_Port_Sec"), QStringLiteral("2007"));
    x.writeTextElement(QStringLiteral("Address_Protection"), addressProtection);
    if (!addressProtectionSec.isEmpty())
        x.writeTextElement(QStringLiteral("Address_Protection_Sec"), addressProtectionSec);
    // The Protections element is written even when the list is empty.
    x.writeStartElement(QStringLiteral("Protections"));
    for (const QString &p : protections)
        x.writeTextElement(QStringLiteral("Protection"), p);
    x.writeEndElement();
    writeOperations(x, operations);
    // The STM32 section follows the main operations and carries its own protection address.
    if (hasStm32) {
        x.writeStartElement(QStringLiteral("STM32"));
        x.writeTextElement(QStringLiteral("Address_Protection"), QStringLiteral("0x08020000"));
        writeOperations(x, stm32Operations);
        x.writeEndElement();
    }
    x.writeEndElement();
    return w.finish(QString());
}

QStringList UpdateJobFile::images() const
{
    QStringList list;
    // Main operations come first, then the STM32 ones; a file named twice is listed once, at its
    // first place.
    for (const UpdateOperation &op : operations + stm32Operations) {
        if (!list.contains(op.fileName))
            list << op.fileName;
    }
    return list;
}

namespace UpdateJob {

QString jobFileName()
{
    return QStringLiteral("Ethernet_Update.xml");
}

bool usesJobFile(int type)
{
    // An invalid type is treated as not using the job file, so requiredFiles takes the
    // command-line branch for it.
    return VariantCatalogue::isValidType(type) && !isCommandLineType(type);
}

QString updaterName(int type)
{
    // Command-line types are named from their variant number; otherwise the catalogue's updater
    // name wins over the default.
    if (isCommandLineType(type))
        return QStringLiteral("TCP_") + variantText(type) + QStringLiteral("_Update.exe");
    if (const char *program = VariantCatalogue::record(type).updaterProgram)
        return QString::fromLatin1(program);
    return QStringLiteral("Ethernet_Update.exe");
}

QString findUpdater(const QString &programFolder, int type)
{
    const QString name = updaterName(type);
    QStringList candidates{name};
    // For "Ethernet_Update.exe" the candidates are "Ethernet_Update.exe" and then
    // "Ethernet_Update"; the first that is an executable file is returned as an absolute path.
    if (name.endsWith(QLatin1String(".exe")))
        candidates << name.chopped(4);
    for (const QString &c : candidates) {
        const QFileInfo info(programFolder + QLatin1Char('/') + c);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return {};
}

bool needsMapType(int type)
{
    return VariantCatalogue::record(type).mapTypeSource != MapTypeSource::None;
}

int Get_Map_Type_5118(int type, const QString &parGenPath)
{
    // Types that always use map type 1 never read ParGen.xml.
    if (VariantCatalogue::record(type).mapTypeSource == MapTypeSource::AlwaysDynamic)
        return 1;
    return SnmpMapType::ofKeys(ParGenKeys::read(parGenPath));
}

UpdateJobFile build(int type, const UpdateOptions &options, const QString &address,
                    const UpdateFolders &folders, int mapType)
{
    UpdateJobFile job = header(type, address);
    switch (VariantCatalogue::record(type).updateLayout) {
    case UpdateLayout::MBus:
        buildMBus(job, type, options, folders);
        break;
    case UpdateLayout::NewBoot:
        buildNewBoot(job, type, options, folders);
        break;
    case UpdateLayout::General:
        buildGeneral(job, type, options, folders, mapType);
        // Only the general layout can have a second processor; the other layouts never add an
        // STM32 section.
        if (VariantCatalogue::record(type).secondProcessor)
            buildStm32(job, options, folders);
        break;
    }
    return job;
}

QStringList commandLine(int type, const UpdateOptions &o, const QString &address, const UpdateFolders &f)
{
    // Every position is always present, with "NO" for an unticked option: the address is at 0, the
    // port at 1, the four option words at 2 to 5, the firmware image at 6 and the bank file or bin
    // folder at 7.
    QStringList args{address, QStringLiteral("2007"),
                     o.firmware ? QStringLiteral("FW") : QStringLiteral("NO"),
                     o.readFirmware ? QStringLiteral("FR") : QStringLiteral("NO"),
                     o.project ? QStringLiteral("PW") : QStringLiteral("NO"),
                     o.readProject ? QStringLiteral("PR") : QStringLiteral("NO"),
                     native(f.master() + QStringLiteral("/sim") + variantText(type) + QStringLiteral(".sim"))};
    if (VariantCatalogue::record(type).updaterTakesBinFolder)
        args << native(f.project + QStringLiteral("/bin"));
    else
        args << native(f.project + QStringLiteral("/bin/bank.bin"));
    return args;
}

QStringList requiredFiles(int type, const UpdateOptions &options, const UpdateFolders &folders,
                          const UpdateJobFile &job)
{
    if (usesJobFile(type))
        return job.images();
    // The address does not matter here: only the paths at positions 6 and 7 are taken.
    const QStringList args = commandLine(type, options, QString(), folders);
    QStringList files;
    if (options.firmware)
        files << args.at(6);
    if (options.project)
        files << args.at(7);
    return files;
}

QString refusal(int type, const UpdateOptions &options)
{
    // No compile rule writes a device image for such a type, so only its firmware can be written.
    if (VariantCatalogue::record(type).compileRule == CompileRule::None && options.project)
        return QStringLiteral("Converter type %1 has no device image: untick \"Project\" to update the firmware only.").arg(type);
    return {};
}

} // namespace UpdateJob
