#pragma once
#include <QString>

class ParGenForm;
class ParGenKeys;

// The outcome of the Set Communication data checks: the first failing check's message, exactly
// as the language table gives it (with its number appended where the message asks for one),
// and the control it concerns so that the window can focus it.
struct ParGenCheckResult {
    int textIndex = -1;   // language-table index of the message (of the field's caption when the
                          // message names the field); -1 when every check passed
    QString message;      // the text to show; empty when every check passed
    QString control;      // object name of the control concerned
    bool ok() const { return textIndex < 0; }
};

// Every check of the form's converter type, in order, stopping at the first failure. Numbers
// are read by the shared integer rule with the default -1, so an empty box or a text that
// does not convert fails every range that starts at 0 or above.
ParGenCheckResult Controllo_Dati(const ParGenForm &form);

// What the form cannot take from the file as it stands, for the project check: a list
// position outside its list (or not a number), or a switch other than 0 and 1, which the
// window would show and save as another choice while the compile takes the stored number.
// The first such key, or ok.
namespace ParGenChecks {
ParGenCheckResult storedValues(const ParGenForm &form, const ParGenKeys &keys);
} // namespace ParGenChecks
