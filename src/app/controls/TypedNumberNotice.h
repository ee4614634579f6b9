// Says what became of a number a user typed into a field, as the program
// says a typed value it refuses: in a box over the field's window, titled by
// it, naming the field and the text as typed, e.g.
//   Maximum clip length of: "1,000" is not a number; 30 is kept.
#pragma once

#include <QString>

class QWidget;

void SayOfTypedNumber(QWidget* pField, const QString& typed, const QString& outcome);

// A count typed into a field, read as ReadTypedInteger reads it: the count
// in force (the one typed, the end of the range it was held to, or the one
// kept for a text that is no count), and what to say of it, none when it
// was taken as typed.
struct TypedCount {
    int count;
    QString outcome;
};
TypedCount ReadTypedCount(const QString& typed, int nLowest, int nHighest, int nKept);
