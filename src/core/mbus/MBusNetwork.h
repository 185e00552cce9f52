#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

// The records of the M-Bus network file M_Bus.xml: one node per meter, one variable per
// value the gateway reads from it. Defaults are those of a new node or variable.
struct TVariabile {
    bool Enable = true;
    QString Description;
    int Type_Of_Data = 0;       // index into MBusTables::typeOfDataList()
    int Function_Field = 0;     // index into MBusTables::functionFieldList()
    int Dimension = 0;          // index into MBusTables::dimensionList()
    int Unita = 0;              // unit number 0..10
    bool Scale = false;
    quint32 Storage_Number = 0;
    qint32 Tariff = 0;          // 0..0xFFFFF
    quint8 VIFE = 0;            // index into MBusTables::vifeList()
    quint8 BCDtoINT = 0;
    quint8 SWAP = 0;
    qint32 Length = 0;          // data length of "Variable Length", 0..191
    QString VIF_ASCII;
    quint8 TP_Mod_Regs = 0;
    quint8 Position = 1;        // 1..100
    quint8 ForceInteger32 = 0;
    quint8 Post_Operation = 0;  // index into MBusTables::postOperationList()
    quint8 Conv_Float = 0;
    QString Var_CommName;
    bool Var_OnChange = false;
    bool Var_OnTimer = false;
    quint32 Var_Timer = 0;
    QString Var_Desc;
    QString Var_IP_Add;
    QString Var_Mnemonic;
};

struct TNodo {
    bool Enable = true;
    QString Description;
    qint32 Node_ID_Primary = 1;
    qint32 Node_ID_Secondary = 1;
    quint8 Send_SNK = 0;
    quint8 Reset_App = 0;
    QList<TVariabile> Var_List;
    quint8 Node_State = 0;
    quint8 Ident_Num = 0;
    quint8 BCDtoINT_IN = 0;
    qint32 Swap_Ident = 0;      // 0 "None", 1 "Type 1"
    quint8 Node_ID_Type = 0;    // 0 primary, 1 secondary address
    quint8 Var_List_Type = 0;   // 0 "By Type", 1 "By Position"
    quint8 Cut_After = 0;       // the answer is cut after Cut_After + 1 telegrams
    QString NS_CommName;
    bool NS_OnChange = false;
    bool NS_OnTimer = false;
    quint32 NS_Timer = 0;
    QString NS_Desc;
    QString NS_IP_Add;
    QString NS_Mnemonic;
    QString IN_CommName;
    bool IN_OnChange = false;
    bool IN_OnTimer = false;
    quint32 IN_Timer = 0;
    QString IN_Desc;
    QString IN_IP_Add;
    QString IN_Mnemonic;
};
