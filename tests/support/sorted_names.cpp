/*
 * Takes the list by value and sorts that copy, case-sensitively.
 */
#include "tests/support/sorted_names.h"

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}
