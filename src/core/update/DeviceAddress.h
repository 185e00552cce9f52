#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The converter's IPv4 address as the Update Device window takes it: four octet texts.
namespace DeviceAddress {

// Valid_IP: trims the text, splits off three times the part before the first "." (each part
// trimmed) and takes the trimmed rest as the fourth octet. Fails when a "." is missing;
// succeeds when all four parts are integers from 0 to 255 (a part that is not an integer
// fails). `octets` receives the four trimmed parts when it succeeds.
bool Valid_IP(const QString &text, QStringList *octets = nullptr);

// The address as a host-order IPv4 number, when the text passes Valid_IP.
std::optional<quint32> toIPv4(const QString &text);

} // namespace DeviceAddress
