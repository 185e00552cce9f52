#pragma once
#include <QDialog>

// "About...": the configurator's identity for the converter type. Its texts are fixed and
// do not follow the language table.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(int converterType, QWidget *parent = nullptr);

private:
    int m_type;
};
