#pragma once

#include "ImportText.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

// A row is imported when valid; a duplicate of a stored item only when the user asks for it; a
// refused row never, and its problems say why.
enum TImportRowStatus { irValid, irDuplicate, irRefused };

// One line of the file checked: the record it was read from, by its index among the file's records.
struct TImportRow {
    int Line = 0;
    size_t Record = 0;
    TImportRowStatus Status = irValid;
    QStringList Problems;
};

// One field's value as a record reads: none, a text (a value's bytes in the file, or the fixed
// category), a whole number (an amount in cents) or a date.
struct TImportValue {
    enum TKind { ivNone, ivText, ivNumber, ivDate };
    TKind Kind = ivNone;
    QByteArrayView Bytes;
    TValueBytes Encoding = vbUtf8;
    qint64 Number = 0;
    QDate Date;

    QVariant ToVariant() const {
        switch (Kind) {
        case ivText:
            return TImportText::ValueText(Bytes, Encoding);
        case ivNumber:
            return Number;
        case ivDate:
            return Date;
        case ivNone:
            break;
        }
        return {};
    }
};
