#include "platform/win/ProgramTextValidator.h"

#include "platform/win/ShownText.h"

#include <QLineEdit>
#include <QToolTip>

namespace platform {
namespace {

// What the tip says of the character, given as "五 (U+4E94)".
QString RefusalText(const QString& character)
{
    return character + QStringLiteral(" is not taken: the program's code page (Windows-1252) does not have it");
}

} // namespace

QValidator::State ProgramTextValidator::validate(QString& text, int&) const
{
    const QString lacking = FirstCharacterWithoutProgramForm(text);
    if (lacking.isEmpty())
        return Acceptable;
    // Said beside the field that asked, at its text cursor.
    if (auto* field = qobject_cast<QLineEdit*>(parent())) {
        const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QToolTip::showText(field->mapToGlobal(cursor.bottomLeft()), RefusalText(lacking), field);
    }
    return Invalid;
}

void ProgramTextValidator::Guard(QLineEdit* pField) { pField->setValidator(new ProgramTextValidator(pField)); }

} // namespace platform
