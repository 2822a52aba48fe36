#pragma once

#include <QtGlobal>

// Programmer errors: log where the broken assumption was found and take the safe path given
// as the second argument, instead of aborting a user's session. User errors never come here;
// they travel as error text.
#define TAVRIN_ASSERT(cond, action)                                                          \
    if (Q_LIKELY(cond)) {                                                                    \
    } else {                                                                                 \
        qWarning("SOFT ASSERT: \"%s\" in %s:%d", #cond, __FILE__, __LINE__);                 \
        action;                                                                              \
    }                                                                                        \
    do {                                                                                     \
    } while (0)
