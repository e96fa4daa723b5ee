#pragma once

// The keyboard window alone in a shell of its own, its 36 key caps painted
// by one panel.

#include "app/Application.h"
#include "app/Clock.h"
#include "app/Screen.h"
#include "app/qt/LabelPanel.h"
#include "app/qt/QtShell.h"
#include "layouts/Layouts.h"
#include "support/QtTestEnvironment.h"

namespace testing_support {

struct KeyboardWindow {
    app::ManualClock clock;
    app::Application app{clock};
    app::Screen& form2 = app.add<app::Screen>(layouts::Form2);
    qtshell::QtShell shell{app, clock};

    void show()
    {
        app.start();
        settle();
    }
    app::Label& cap(int index) const { return form2.label("Label1", index); }
    // The view of every cap, if they have one together.
    qtshell::LabelPanel* panel() const { return qobject_cast<qtshell::LabelPanel*>(shell.viewOf(cap(0))); }
    const qtshell::LabelPanel::Item& item(int index) const { return *panel()->itemOf(cap(index)); }
};

} // namespace testing_support
