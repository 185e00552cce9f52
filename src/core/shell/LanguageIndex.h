/*
 * Gives each window's texts a fixed integer position in the language table, one namespace per
 * window, so code writes LangIndex::DmxDefault::Caption instead of a bare number. The values are
 * compile-time constants with no logic. No two names in this header share a value. Most windows
 * take one run of consecutive numbers. Set Communication and a few groups of extra texts are
 * spread over free places between those runs.
 */
#pragma once

// Named indices of the language table. Most are the places given once to the texts of
// windows that have no fixed index of their own, inside the window's block or a free
// range; they keep them from now on (translation files depend on it). Windows ask
// Lang::text() with these names.
namespace LangIndex {

// New Configuration window
namespace NewProject {
// Uses four consecutive indices 38..41. The Open Configuration window below repeats the same order
// of caption, label, Ok and Cancel at 46..49, and 42..45 are not named here.
inline constexpr int Caption = 38;
inline constexpr int NameLabel = 39;
inline constexpr int Ok = 40;
inline constexpr int Cancel = 41;
} // namespace NewProject

// Open Configuration window
namespace OpenConf {
inline constexpr int Caption = 46;
inline constexpr int ListLabel = 47;
inline constexpr int Ok = 48;
inline constexpr int Cancel = 49;
} // namespace OpenConf

// row paste and CSV export of the table editors
namespace TableRows {
// Belongs to every table editor rather than one window, so there is no Caption. Going by their
// names, 1100..1103 hold two questions and two messages.
inline constexpr int AskOverwriteRow = 1100;
inline constexpr int MsgCopyShape = 1101;
inline constexpr int MsgNothingCopied = 1102;
inline constexpr int AskOverwriteFile = 1103;
} // namespace TableRows

// PROFIBUS GSD writer
namespace ProfibusGsd {
// Only two indices, 335 and 336, with no caption or buttons of their own.
inline constexpr int NoGeneralParameters = 335;
inline constexpr int OverwriteQuestion = 336;
} // namespace ProfibusGsd

// Restart devices window
namespace ReStartDevices {
// Nine consecutive indices 1600..1608: caption, description and the two buttons, then the two
// selection buttons, then three column headers.
inline constexpr int Caption = 1600;
inline constexpr int Description = 1601;
inline constexpr int Ok = 1602;
inline constexpr int Cancel = 1603;
inline constexpr int SelectAll = 1604;
inline constexpr int ClearAll = 1605;
inline constexpr int HeaderCanopenId = 1606;
inline constexpr int HeaderEnableReStart = 1607;
inline constexpr int HeaderMnemonic = 1608;
} // namespace ReStartDevices

// DMX default values window
namespace DmxDefault {
// Runs from 941 to 949, with the column headers first and then ErrorRow and ValueRange, the same
// order of headers before messages that the other table windows use.
inline constexpr int Caption = 941;
inline constexpr int Description = 942;
inline constexpr int Ok = 943;
inline constexpr int Cancel = 944;
inline constexpr int HeaderChannel = 945;
inline constexpr int HeaderDefaultValue = 946;
inline constexpr int HeaderMnemonic = 947;
inline constexpr int ErrorRow = 948;
inline constexpr int ValueRange = 949;
} // namespace DmxDefault

// SNMP trap list window of the M-Bus network
namespace SnmpTrapMBus {
// Thirty-two consecutive indices 1900..1931: window texts, headers at 1904..1917, hints at
// 1918..1925, then messages. HeaderOnChange has no hint, so the distance from a header to its hint
// is 9 up to HintType and 8 from HintOnTimer on.
inline constexpr int Caption = 1900;
inline constexpr int Description = 1901;
inline constexpr int Ok = 1902;
inline constexpr int Cancel = 1903;
inline constexpr int HeaderN = 1904;
inline constexpr int HeaderNodeId = 1905;
inline constexpr int HeaderVariableId = 1906;
inline constexpr int HeaderNode = 1907;
inline constexpr int HeaderVariable = 1908;
inline constexpr int HeaderCommunityName = 1909;
inline constexpr int HeaderType = 1910;
inline constexpr int HeaderOnChange = 1911;
inline constexpr int HeaderOnTimer = 1912;
inline constexpr int HeaderTime = 1913;
inline constexpr int HeaderNumBits = 1914;
inline constexpr int HeaderDescription = 1915;
inline constexpr int HeaderIpAddress = 1916;
inline constexpr int HeaderMnemonic = 1917;
inline constexpr int HintCommunityName = 1918;
inline constexpr int HintType = 1919;
inline constexpr int HintOnTimer = 1920;
inline constexpr int HintTime = 1921;
inline constexpr int HintNumBits = 1922;
inline constexpr int HintDescription = 1923;
inline constexpr int HintIpAddress = 1924;
inline constexpr int HintMnemonic = 1925;
inline constexpr int ErrorRow = 1926;
inline constexpr int MsgCommunityName = 1927;
inline constexpr int MsgTime = 1928;
inline constexpr int MsgDescription = 1929;
inline constexpr int MsgIpAddress = 1930;
inline constexpr int MsgDescriptionsDiffer = 1931;
} // namespace SnmpTrapMBus

// Modbus TCP master access window: columns and messages beyond the consecutive block from 654
namespace ModbusTcpMaster {
// Nine indices 911..919 in which read and write variants alternate. WriteForceF16 ends the run
// without a read partner.
inline constexpr int ReadSwap = 911;
inline constexpr int WriteSwap = 912;
inline constexpr int ReadSwapWord = 913;
inline constexpr int WriteSwapWord = 914;
inline constexpr int ReadFormatSnmp = 915;
inline constexpr int WriteFormatSnmp = 916;
inline constexpr int ReadSelectFormatSnmp = 917;
inline constexpr int WriteSelectFormatSnmp = 918;
inline constexpr int WriteForceF16 = 919;
} // namespace ModbusTcpMaster

// Advanced functions window
namespace AdvanceFunctions {
// Runs 814..846, ordered tab by tab: each Tab* index is followed by the buttons, headers and
// choices of that tab, and BtnExit ends the run.
inline constexpr int Caption = 814;
inline constexpr int TabPolls = 815;
inline constexpr int BtnReadStatus = 816;
inline constexpr int BtnWriteStatus = 817;
inline constexpr int BtnCopyStatus = 818;
inline constexpr int PollsHeaderN = 819;
inline constexpr int PollsHeaderReadStatus = 820;
inline constexpr int PollsHeaderWriteStatus = 821;
inline constexpr int PollsHeaderDescription = 822;
inline constexpr int PollsEnable = 823;
inline constexpr int PollsDisable = 824;
inline constexpr int TabErrors = 825;
inline constexpr int BtnReadErrors = 826;
inline constexpr int ErrorsHeaderN = 827;
inline constexpr int ErrorsHeaderReadErrors = 828;
inline constexpr int ErrorsHeaderDescription = 829;
inline constexpr int TabTransparent = 830;
inline constexpr int ReadStatusTransparent = 831;
inline constexpr int BtnReadStatusTransparent = 832;
inline constexpr int WriteStatusTransparent = 833;
inline constexpr int TransparentEnable = 834;
inline constexpr int TransparentDisable = 835;
inline constexpr int BtnWriteStatusTransparent = 836;
inline constexpr int TabOther = 837;
inline constexpr int CommandB5 = 838;
inline constexpr int B5Enable = 839;
inline constexpr int B5Disable = 840;
inline constexpr int BtnB5Write = 841;
inline constexpr int CommandB6 = 842;
inline constexpr int B6Enable = 843;
inline constexpr int B6Disable = 844;
inline constexpr int BtnB6Write = 845;
inline constexpr int BtnExit = 846;
} // namespace AdvanceFunctions

// M-Bus network window
namespace MBusNetwork {
// Forty-two indices 743..784: controls first, then messages and questions mixed, with
// WarnBytesOverSet before the last two questions. MsgPrimaryId, MsgSecondaryId and MsgIdUsed have
// the same names as NewIdNode's 806..808 but are separate entries of the table.
inline constexpr int Caption = 743;
inline constexpr int TreeRoot = 744;
inline constexpr int TabNodes = 745;
inline constexpr int SwapNone = 746;
inline constexpr int SwapType1 = 747;
inline constexpr int ListByType = 748;
inline constexpr int ListByPosition = 749;
inline constexpr int AddNode = 750;
inline constexpr int ModifyNode = 751;
inline constexpr int TabVariables = 752;
inline constexpr int SixBytesTimePoint = 753;
inline constexpr int AddVariable = 754;
inline constexpr int ModifyVariable = 755;
inline constexpr int BytesUsed = 756;
inline constexpr int ImportNetwork = 757;
inline constexpr int ExportAddMap = 758;
inline constexpr int SnmpAccess = 759;
inline constexpr int CopyVariable = 760;
inline constexpr int PasteVariable = 761;
inline constexpr int CopyNode = 762;
inline constexpr int PasteNode = 763;
inline constexpr int DeleteItems = 764;
inline constexpr int MsgPrimaryId = 765;
inline constexpr int MsgSecondaryId = 766;
inline constexpr int MsgIdUsed = 767;
inline constexpr int MsgStorageNumber = 768;
inline constexpr int MsgTariff = 769;
inline constexpr int MsgLength = 770;
inline constexpr int MsgPosition = 771;
inline constexpr int AskDeleteAll = 772;
inline constexpr int AskDeleteNode = 773;
inline constexpr int AskDeleteVariable = 774;
inline constexpr int MsgSelectVariableFromNode = 775;
inline constexpr int MsgSelectVariable = 776;
inline constexpr int MsgCopyVariableFirst = 777;
inline constexpr int MsgSelectNodeForPaste = 778;
inline constexpr int MsgSelectNode = 779;
inline constexpr int MsgBytesOver = 780;
inline constexpr int MsgBytesOver1440 = 781;
inline constexpr int WarnBytesOverSet = 782;
inline constexpr int AskExitWithoutSaving = 783;
inline constexpr int AskOverwriteNetwork = 784;
} // namespace MBusNetwork

// New Node ID window
namespace NewIdNode {
// Its block 800..808 lies between MBusNetwork's last index 784 and AdvanceFunctions' first index
// 814.
inline constexpr int Caption = 800;
inline constexpr int SelectLabel = 801;
inline constexpr int PrimaryId = 802;
inline constexpr int SecondaryId = 803;
inline constexpr int Ok = 804;
inline constexpr int Cancel = 805;
inline constexpr int MsgPrimaryId = 806;
inline constexpr int MsgSecondaryId = 807;
inline constexpr int MsgIdUsed = 808;
} // namespace NewIdNode

// Scan & Decode window
namespace ScanDecode {
// Twenty-seven consecutive indices 1200..1226. After the caption there is no Ok or Cancel pair,
// only scan choices, buttons and messages.
inline constexpr int Caption = 1200;
inline constexpr int ScanByPrimary = 1201;
inline constexpr int ScanBySecondary = 1202;
inline constexpr int HardwareEthernet = 1203;
inline constexpr int HardwareSerial = 1204;
inline constexpr int SendApplicationReset = 1205;
inline constexpr int SendSndNke = 1206;
inline constexpr int CutAfter = 1207;
inline constexpr int UseFixCField = 1208;
inline constexpr int CheckBcdToInt = 1209;
inline constexpr int EnableRemoteScan = 1210;
inline constexpr int ListOfDevice = 1211;
inline constexpr int StartScan = 1212;
inline constexpr int StopScan = 1213;
inline constexpr int AbortScan = 1214;
inline constexpr int NewScan = 1215;
inline constexpr int SaveConf = 1216;
inline constexpr int ScanCyclic = 1217;
inline constexpr int ScanInProgress = 1218;
inline constexpr int NumberOfSlaves = 1219;
inline constexpr int MsgScanRunning = 1220;
inline constexpr int MsgAnalyzerNotFound = 1221;
inline constexpr int AskAddToFile = 1222;
inline constexpr int MsgSaved = 1223;
inline constexpr int StartSecondaryScan = 1224;
inline constexpr int FinishSecondaryScan = 1225;
inline constexpr int NotFound = 1226;
} // namespace ScanDecode

// DeviceNet network window
namespace DNetNetwork {
// DNetNetwork, DNetOffset, J1939Receive, J1939Transmit and NmeaReceiveSingleFrame form one
// unbroken run 546..636 in that order. Each block starts right after the one before it ends, so
// none of them can grow without moving a neighbour.
inline constexpr int Caption = 546;
inline constexpr int Description = 547;
inline constexpr int Ok = 548;
inline constexpr int Cancel = 549;
inline constexpr int DeleteRow = 550;
inline constexpr int InsertRow = 551;
inline constexpr int HeaderN = 552;
inline constexpr int HeaderId = 553;
inline constexpr int HeaderByteIn = 554;
inline constexpr int HeaderByteOut = 555;
inline constexpr int HeaderMnemonic = 556;
inline constexpr int ErrorInRow = 557;
inline constexpr int MsgId = 558;
inline constexpr int MsgByteIn = 559;
inline constexpr int MsgByteOut = 560;
inline constexpr int AskDeleteRow = 561;
} // namespace DNetNetwork

// DeviceNet offset window
namespace DNetOffset {
// After the slave headers come two groups with the same three columns, ByteIn* at 576..578 and
// ByteOut* at 579..581. MsgByteOutOverlap is the only message.
inline constexpr int Caption = 562;
inline constexpr int Description = 563;
inline constexpr int Ok = 564;
inline constexpr int Cancel = 565;
inline constexpr int SelectSlave = 566;
inline constexpr int SelectPosition = 567;
inline constexpr int HintUse = 568;
inline constexpr int HintNone = 569;
inline constexpr int TabByteIn = 570;
inline constexpr int TabByteOut = 571;
inline constexpr int SlaveHeaderId = 572;
inline constexpr int SlaveHeaderByteIn = 573;
inline constexpr int SlaveHeaderByteOut = 574;
inline constexpr int SlaveHeaderMnemonic = 575;
inline constexpr int ByteInHeaderByte = 576;
inline constexpr int ByteInHeaderOffset = 577;
inline constexpr int ByteInHeaderMnemonic = 578;
inline constexpr int ByteOutHeaderByte = 579;
inline constexpr int ByteOutHeaderOffset = 580;
inline constexpr int ByteOutHeaderMnemonic = 581;
inline constexpr int MsgByteOutOverlap = 582;
} // namespace DNetOffset

// J1939 receive window
namespace J1939Receive {
// MsgBothCompiled through MsgSumMinor9 (604..607) reappear by name, in the same order, as
// NmeaReceiveSingleFrame at 633..636.
inline constexpr int Caption = 583;
inline constexpr int Description = 584;
inline constexpr int Ok = 585;
inline constexpr int Cancel = 586;
inline constexpr int DeleteRow = 587;
inline constexpr int InsertRow = 588;
inline constexpr int HeaderN = 589;
inline constexpr int HeaderDataPage = 590;
inline constexpr int HeaderPgn = 591;
inline constexpr int HeaderSourceAddress = 592;
inline constexpr int HeaderTransportProtocol = 593;
inline constexpr int HeaderStartByte = 594;
inline constexpr int HeaderNumByte = 595;
inline constexpr int HeaderCancelData = 596;
inline constexpr int HeaderMnemonic = 597;
inline constexpr int ErrorInRow = 598;
inline constexpr int MsgDataPage = 599;
inline constexpr int MsgPgn = 600;
inline constexpr int MsgSourceAddress = 601;
inline constexpr int MsgTpStartByte = 602;
inline constexpr int MsgTpSum = 603;
inline constexpr int MsgBothCompiled = 604;
inline constexpr int MsgStartByte = 605;
inline constexpr int MsgNumBytes = 606;
inline constexpr int MsgSumMinor9 = 607;
inline constexpr int MsgTooManyBytes = 608;
inline constexpr int AskDeleteRow = 609;
} // namespace J1939Receive

// J1939 transmit window
namespace J1939Transmit {
// Laid out like J1939Receive: caption, description, Ok, Cancel, the two row actions, headers
// 616..623, ErrorInRow, messages, and AskDeleteRow last at 632.
inline constexpr int Caption = 610;
inline constexpr int Description = 611;
inline constexpr int Ok = 612;
inline constexpr int Cancel = 613;
inline constexpr int DeleteRow = 614;
inline constexpr int InsertRow = 615;
inline constexpr int HeaderN = 616;
inline constexpr int HeaderPriority = 617;
inline constexpr int HeaderDataPage = 618;
inline constexpr int HeaderPgn = 619;
inline constexpr int HeaderSourceAddress = 620;
inline constexpr int HeaderNumByte = 621;
inline constexpr int HeaderSendTimer = 622;
inline constexpr int HeaderMnemonic = 623;
inline constexpr int ErrorInRow = 624;
inline constexpr int MsgPriority = 625;
inline constexpr int MsgDataPage = 626;
inline constexpr int MsgPgn = 627;
inline constexpr int MsgSourceAddress = 628;
inline constexpr int MsgNumByte = 629;
inline constexpr int MsgTooManyBytes = 630;
inline constexpr int MsgSendTimer = 631;
inline constexpr int AskDeleteRow = 632;
} // namespace J1939Transmit

// J1939 windows: texts kept apart from their consecutive blocks
namespace J1939Extra {
// Six indices 1997..2002 that mix texts of the two J1939 windows, so the value does not show which
// window a text belongs to; only the name does.
inline constexpr int TransmitHeaderRequest = 1997;
inline constexpr int TransmitHeaderDataChange = 1998;
inline constexpr int ReceiveMsgTime = 1999;
inline constexpr int ReceiveHeaderOnRequest = 2000;
inline constexpr int ReceiveHeaderTime = 2001;
inline constexpr int TransmitHeaderOnTimer = 2002;
} // namespace J1939Extra

// NMEA 2000 receive window
namespace NmeaReceive {
// NmeaReceive 197..220 and NmeaTransmit 221..245 form one run, and both follow the table-window
// order of buttons, row actions, headers, ErrorInRow, messages and AskDeleteRow.
inline constexpr int Caption = 197;
inline constexpr int Description = 198;
inline constexpr int Ok = 199;
inline constexpr int Cancel = 200;
inline constexpr int DeleteRow = 201;
inline constexpr int InsertRow = 202;
inline constexpr int HeaderN = 203;
inline constexpr int HeaderPgn = 204;
inline constexpr int HeaderSourceAddress = 205;
inline constexpr int HeaderTransportProtocol = 206;
inline constexpr int HeaderFastPacket = 207;
inline constexpr int HeaderStartByte = 208;
inline constexpr int HeaderNumByte = 209;
inline constexpr int HeaderCancelData = 210;
inline constexpr int HeaderMnemonic = 211;
inline constexpr int ErrorInRow = 212;
inline constexpr int MsgPgn = 213;
inline constexpr int MsgSourceAddress = 214;
inline constexpr int MsgTpStartByte = 215;
inline constexpr int MsgTpSum = 216;
inline constexpr int MsgFpStartByte = 217;
inline constexpr int MsgFpSum = 218;
inline constexpr int MsgTooManyBytes = 219;
inline constexpr int AskDeleteRow = 220;
} // namespace NmeaReceive

// NMEA 2000 transmit window
namespace NmeaTransmit {
// Its headers end with HeaderRequest, HeaderDataChange and HeaderOnTimer at 233..235. These are
// the names J1939Extra adds for the J1939 transmit window at 1997, 1998 and 2002.
inline constexpr int Caption = 221;
inline constexpr int Description = 222;
inline constexpr int Ok = 223;
inline constexpr int Cancel = 224;
inline constexpr int DeleteRow = 225;
inline constexpr int InsertRow = 226;
inline constexpr int HeaderN = 227;
inline constexpr int HeaderPriority = 228;
inline constexpr int HeaderPgn = 229;
inline constexpr int HeaderSourceAddress = 230;
inline constexpr int HeaderFastPacket = 231;
inline constexpr int HeaderNumByte = 232;
inline constexpr int HeaderRequest = 233;
inline constexpr int HeaderDataChange = 234;
inline constexpr int HeaderOnTimer = 235;
inline constexpr int HeaderSendTimer = 236;
inline constexpr int HeaderMnemonic = 237;
inline constexpr int ErrorInRow = 238;
inline constexpr int MsgPriority = 239;
inline constexpr int MsgPgn = 240;
inline constexpr int MsgSourceAddress = 241;
inline constexpr int MsgNumByte = 242;
inline constexpr int MsgTooManyBytes = 243;
inline constexpr int MsgSendTimer = 244;
inline constexpr int AskDeleteRow = 245;
} // namespace NmeaTransmit

// NMEA 2000 receive window: the second copy of the single-frame messages
namespace NmeaReceiveSingleFrame {
// Starts directly after J1939Transmit's AskDeleteRow at 632.
inline constexpr int MsgBothCompiled = 633;
inline constexpr int MsgStartByte = 634;
inline constexpr int MsgNumBytes = 635;
inline constexpr int MsgSumMinor9 = 636;
} // namespace NmeaReceiveSingleFrame

// Set Communication window: captions placed in the free entries of its blocks
namespace SetCommunication {
// Starts in the block 92..148, which has gaps: 93, 97, 98 and 133..138 are not named here. A new
// caption must be checked against every namespace in this header before it takes a number.
inline constexpr int Port = 92;
inline constexpr int SendBackCan = 94;
inline constexpr int ReplyTunnelPort = 95;
inline constexpr int WorkingMode = 96;
inline constexpr int NormalMode = 99;
inline constexpr int SingleSlaveMode = 100;
inline constexpr int AutoCalcBytes = 101;
inline constexpr int AuxIntDim = 102;
inline constexpr int Contact = 103;
inline constexpr int Location = 104;
inline constexpr int MapType = 105;
inline constexpr int WhenNodeNotPresent = 106;
inline constexpr int EnModbusPolls = 107;
inline constexpr int EnCanPolls = 108;
// The SNMP captions take nine consecutive indices, 109..117. The codes of their stored texts come
// from the CommonRoutines SNMP helpers.
inline constexpr int SnmpVersion = 109;
inline constexpr int SnmpUser = 110;
inline constexpr int SnmpSecurityLevel = 111;
inline constexpr int SnmpAuthority = 112;
inline constexpr int SnmpAuthorityMode = 113;
inline constexpr int SnmpPrivacy = 114;
inline constexpr int SnmpHex = 115;
inline constexpr int SnmpPrivacyMode = 116;
inline constexpr int SnmpMap = 117;
// Fifteen consecutive group captions 118..132, one for each network group.
inline constexpr int GroupCan = 118;
inline constexpr int GroupDNetMaster = 119;
inline constexpr int GroupDNetSlave = 120;
inline constexpr int GroupProfibusSlave = 121;
inline constexpr int GroupModbusMaster = 122;
inline constexpr int GroupModbusSlave = 123;
inline constexpr int GroupNmea2000 = 124;
inline constexpr int GroupJ1939 = 125;
inline constexpr int GroupSerial = 126;
inline constexpr int GroupMBus = 127;
inline constexpr int GroupModbusTcpMaster = 128;
inline constexpr int GroupModbusTcpSlave = 129;
inline constexpr int GroupEtherNetIp = 130;
inline constexpr int GroupDmx = 131;
inline constexpr int GroupEthernet = 132;
// Continues at 139 after the group captions, running to 148.
inline constexpr int IdDevice = 139;
inline constexpr int AutoBaudrate = 140;
inline constexpr int ResetProfibusData = 141;
inline constexpr int Serial = 142;
inline constexpr int Parity = 143;
inline constexpr int StopBits = 144;
inline constexpr int EnMode = 145;
inline constexpr int TimeOutMs = 146;
inline constexpr int IdleTime = 147;
inline constexpr int EnPollProfinetOk = 148;
// From here on the captions sit between other windows' blocks: 811 just before AdvanceFunctions at
// 814, then 860..862, 880..884 and 900 before ModbusTcpMaster's 911, and 936..938 just before
// DmxDefault at 941.
inline constexpr int ClearDataProfinetFault = 811;
inline constexpr int ReadInputRegister = 860;
inline constexpr int SwapBytes = 861;
inline constexpr int TimeOutDataS = 862;
inline constexpr int EnPeerToPeer = 880;
inline constexpr int EnNotStdCancelData = 881;
inline constexpr int DataBits = 882;
inline constexpr int CyclicDelayS = 883;
inline constexpr int NodeStateValue = 884;
inline constexpr int CyclicDelayMs = 900;
inline constexpr int Dmx = 936;
inline constexpr int ChannelNumber = 937;
inline constexpr int TcpPort = 938;
// Stands alone at 959, after DmxDefault's last index 949.
inline constexpr int UdpPort = 959;
} // namespace SetCommunication

// captions kept in the free range after the Set Communication messages
namespace Extra {
// Six indices 1860..1865 holding, by their names, texts of different windows: two DeviceNet
// headers, a CAN send header and the software options page.
inline constexpr int DNetHeaderResetDeviceNet = 1860;
inline constexpr int DNetHeaderResetProfinet = 1861;
inline constexpr int CanSendHeaderRtr = 1862;
inline constexpr int SoftOptionsPageSoftwareSettings = 1863;
inline constexpr int SoftOptionsJumpTable = 1864;
inline constexpr int SoftOptionsDoubleClickAutoSize = 1865;
} // namespace Extra

// I/O Map window and its main-window button
namespace IoMap {
// Ten consecutive indices 2080..2089, the highest values in this header.
inline constexpr int Caption = 2080;
inline constexpr int ExportCsv = 2081;
inline constexpr int ExportSt = 2082;
inline constexpr int ExportPlcopen = 2083;
inline constexpr int HeaderBytes = 2084;
inline constexpr int HeaderName = 2085;
inline constexpr int HeaderType = 2086;
inline constexpr int HeaderArea = 2087;
inline constexpr int HeaderRow = 2088;
inline constexpr int MsgNotWritten = 2089;
} // namespace IoMap

} // namespace LangIndex
