/*
 * Registers the six screens in a fixed order: addAll gives each its handler class, passing the
 * random source only to game::Form3, while addAsDesigned builds bare screens from
 * layouts::kAllScreens.
 */
#include "screens/Screens.h"

#include "game/Form3.h"
#include "layouts/Layouts.h"
#include "screens/Form1.h"
#include "screens/Form4.h"
#include "screens/Form6.h"
#include "screens/Form7.h"

namespace screens {

void addAll(app::Application& app, game::RandomSource& random)
{
    app.add<Form1>();
    app.add<app::Screen>(layouts::Form2); // the keyboard window has no handlers
    app.add<game::Form3>(random);
    app.add<Form4>();
    app.add<Form6>();
    app.add<Form7>();
}

void addAsDesigned(app::Application& app)
{
    for (const app::ScreenDesc* desc : layouts::kAllScreens)
        app.add<app::Screen>(*desc);
}

} // namespace screens
