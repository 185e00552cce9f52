#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

// One decoded data record of a meter telegram (EN 13757-3).
struct TVariable_MBus {
    quint32 dato_A = 0;          // raw value, low 32 bits
    quint32 dato_B = 0;          // raw value, high 32 bits
    int dimension = 0;           // DIF data field code 0..15
    int function_fild = 0;       // DIF bits 5..4
    quint64 storage_number = 0;  // DIF bit 6 and four bits per DIFE above it
    quint32 tarif = 0;           // two bits per DIFE
    quint32 device = 0;          // subunit, one bit per DIFE
    int type_data = -1;          // index into the type-of-data list, -1 when none
    int scale = 0;               // power of ten applied to the raw value
    bool errata = false;         // the record could not be decoded
    QString sterror;             // why not
    int nbyte = 0;               // data length in bytes
    QString descdim;             // data field text
    int numdife = 0;
    int numvife = 0;
    int vifvalue = -1;           // VIF code, -1 when none
    int PrinVIFE = -1;           // first VIFE code, -1 when none
    int casovif = 0;             // value class (below); 102 for manufacturer data
    int numdato = 0;             // position of the record among the meter's records, from 1
    QString VIFE;                // "$" + two hex digits per VIFE
    QString DIFE;                // "$" + two hex digits per DIFE
    QString totdati;             // data bytes as hex, in telegram order
    QString VIF_ASCII;           // unit text of VIF 7C / FC
    QString Description;         // free text of the user
    QString datagiorno;          // date of decoding, local format
    QString tempo;               // time of decoding, local format
    int icon = 0;
    int Type_Data_Vife = 0;      // index into the VIFE list, 0 = "Not Selected"
    QString Desc_Type_Data;      // the VIF text with the VIFE texts appended
    QString ValueStr;            // the value as text
    QString FunctionFieldStr;
    QString DataFieldStr;
    bool Enable = true;
    bool Is_BCD = false;

    // Beside the record fields: the DIF byte and the value after scaling.
    int dif = 0;
    double value = 0;
    bool numeric = false;        // `value` holds the value (false for texts, dates and bytes)

    // Value classes of `casovif`.
    enum { CasePrimary = 0, CaseFd = 1, CaseFb = 2, CaseAscii = 3, CaseOther = 4, CaseManufacturer = 102 };
};

// One meter found on the bus, with the records of every telegram read from it.
struct TSlave_MBus {
    quint16 Primary_Addresss = 0;
    QString Secondary_Addresss;  // identification number as hexadecimal digits, at least two
    quint16 Manufacture = 0;
    quint8 Version = 0;
    quint8 Medium = 0;
    quint8 Status = 0;
    quint8 Access_Number = 0;
    quint32 Identification = 0;  // the identification number as sent (BCD)
    QString descManufacture;
    QString descmedium;
    QString description;
    bool more = false;           // the last telegram read announced more records
    QList<TVariable_MBus> List_Var;
};
