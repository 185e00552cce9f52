#pragma once
#include <QString>

// The first fault a table editor's data check found: where it is and the message to show.
struct CheckFault {
    int table = -1;   // 0 first table, 1 second
    int row = -1;     // 1-based row number
    int column = -1;  // 0-based cell (attribute) index of the failing value
    QString message;

    bool ok() const { return row < 0; }
};
