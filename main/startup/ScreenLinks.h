#pragma once
// Compatibility for the registration part's links to the opening screen, removed
// when registration registers through Navigation: assigning an opener registers it
// in the navigation table, calling it opens the screen there; the other two are
// the start-up hooks.
#include "Navigation.h"
#include "ScreenIds.h"
#include "StartupHooks.h"

#include <functional>

struct ScreenLinks {
    struct Opener {
        const QString& id;
        Opener& operator=(std::function<bool()> open)
        {
            Navigation::add(id, Navigation::caption(id), std::move(open));
            return *this;
        }
        bool operator()() const { return Navigation::open(id); }
    };
    std::function<QString()>& loadRegistrationHidden = startupHooks().loadRegistrationHidden;
    std::function<void(int)>& enableTeamButtons = startupHooks().enableTeamButtons;
    Opener openRegistration{ScreenId::Registration};
    Opener openFees{ScreenId::Fees};
};

inline ScreenLinks& screenLinks()
{
    static ScreenLinks links;
    return links;
}

// The hooks back to their defaults, every screen planned again but start-up's own.
void resetScreenLinks();

inline QString notInThisBuildText(const QString& screenCaption) { return Navigation::notInThisBuildText(screenCaption); }
