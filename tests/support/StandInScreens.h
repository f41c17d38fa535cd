#pragma once
#include "Navigation.h"

#include <QStringList>

// Screens a test stands in for: opening one records its identifier and comes up,
// or not, as it was added.
struct StandInScreens {
    QStringList opened;
    void add(const QString& id, bool comesUp = true)
    {
        Navigation::add(id, [this, id, comesUp] {
            opened.append(id);
            return comesUp;
        });
    }
};
