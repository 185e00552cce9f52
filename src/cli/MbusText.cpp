/*
 * Writes one decoded M-Bus meter as plain text and flushes the stream at the end. A header of
 * labelled meter fields comes first, then one indented line per record. An erroneous record shows
 * its error text. Any other record shows its value with its data and function fields and its unit,
 * storage and tariff numbers.
 */
#include "MbusText.h"

void printMbusMeter(QTextStream &out, const TSlave_MBus &m)
{
    out << "Primary address: " << m.Primary_Addresss << "\n"
        << "Identification:  " << m.Secondary_Addresss << "\n"
        << "Manufacturer:    " << m.descManufacture << " ($"
        << QString::number(m.Manufacture, 16).toUpper().rightJustified(4, QLatin1Char('0')) << ")\n"
        << "Version:         " << m.Version << "\n"
        << "Medium:          " << m.Medium << " " << m.descmedium << "\n"
        << "Access number:   " << m.Access_Number << "\n"
        << "Status:          " << m.Status << "\n"
        << "More records:    " << (m.more ? "yes" : "no") << "\n";
    for (const TVariable_MBus &r : m.List_Var) {
        out << "  " << r.numdato << ": ";
        if (r.errata) {
            out << (r.descdim.isEmpty() ? r.Desc_Type_Data : r.descdim) << " - " << r.sterror;
            if (!r.totdati.isEmpty())
                out << " [" << r.totdati << "]";
        } else {
            out << r.Desc_Type_Data << " = " << r.ValueStr << " (" << r.DataFieldStr << ", " << r.FunctionFieldStr
                << ", U" << r.device << "S" << r.storage_number << "T" << r.tarif << ")";
            if (!r.VIF_ASCII.isEmpty())
                out << " [" << r.VIF_ASCII << "]";
        }
        out << "\n";
    }
    out.flush();
}
