#include "platform/win/ProgramTextValidator.h"

#include "platform/win/ShownText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolTip>

namespace platform {

QValidator::State ProgramTextValidator::validate(QString& text, int&) const
{
    const QString lacking = FirstCharacterWithoutProgramForm(text);
    if (lacking.isEmpty())
        return Acceptable;
    // Said beside the field that asked, at its text cursor.
    if (auto* field = qobject_cast<QWidget*>(parent())) {
        auto* line = qobject_cast<QLineEdit*>(field);
        const QRect cursor = line ? line->inputMethodQuery(Qt::ImCursorRectangle).toRect() : QRect();
        QToolTip::showText(field->mapToGlobal(cursor.bottomLeft()), RefusalText(lacking), field);
    }
    return Invalid;
}

void ProgramTextValidator::Guard(QLineEdit* pField) { pField->setValidator(new ProgramTextValidator(pField)); }

void ProgramTextValidator::Guard(QComboBox* pField) { pField->setValidator(new ProgramTextValidator(pField)); }

QString ProgramTextValidator::RefusalText(const QString& character)
{
    return character + QStringLiteral(" is not taken: the program's code page (Windows-1252) does not have it");
}

} // namespace platform
