// A field that holds program text (a name, a file name) takes only what the
// program's code page (Windows-1252) can hold. A character it lacks ("五") is
// refused as it is typed or pasted: the field keeps what it held, and a tip
// beside the field says which character and why, so the user is never left
// with a name that silently lost or changed a letter.
#pragma once

#include <QValidator>

class QLineEdit;

namespace platform {

class ProgramTextValidator : public QValidator {
public:
    explicit ProgramTextValidator(QObject* pParent) : QValidator(pParent) {}

    State validate(QString& text, int& nPosition) const override;

    // The field refuses what the code page lacks from now on.
    static void Guard(QLineEdit* pField);
};

} // namespace platform
