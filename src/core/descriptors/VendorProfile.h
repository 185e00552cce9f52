#pragma once
#include <QString>
#include <QStringList>

// The maker as the description files name it: its name, postal address and contacts.
struct VendorProfile {
    QString name;            // the maker's name, also the vendor name of the files
    QStringList address;     // three postal address lines
    QString telephone;
    QString fax;
    QString email;

    static const VendorProfile &maker();
};
