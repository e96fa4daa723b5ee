/*
 * Screens load their widgets from a description on demand, look them up by name and array index,
 * route events to bound handlers and keep keyboard focus among buttons. The constructor maps each
 * name to slots, positions in the description's widget list; loading builds widgets in that same
 * order, so one slot indexes both the description and the loaded widgets. Bindings are resolved
 * into per-slot, per-event handler tables. All loaded state lives in one Loaded object that Unload
 * hands to the application to bury, so widgets, label-array caches and focus go with it and the
 * next reference loads afresh. Lookups by name load the screen first; find, widgets and
 * focusedButton never do.
 */
#include "app/Screen.h"

#include "app/Application.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace app {

namespace {

std::unique_ptr<Widget> makeWidget(Screen& screen, const WidgetDesc& desc)
{
    switch (desc.kind) {
    case WidgetKind::Label:
        return std::make_unique<Label>(screen, desc);
    case WidgetKind::Button:
        return std::make_unique<Button>(screen, desc);
    case WidgetKind::Frame:
        return std::make_unique<Frame>(screen, desc);
    case WidgetKind::Timer:
        return std::make_unique<Timer>(screen, desc);
    }
    // Reached only for a kind value outside the four enumerators.
    throw std::logic_error("unknown widget kind");
}

template <class W>
W& as(Widget& widget, WidgetKind kind)
{
    // The kind is checked before the downcast, so naming a widget of another kind throws
    // invalid_argument.
    if (widget.kind() != kind)
        throw std::invalid_argument("widget " + std::string(widget.name()) + " is of another kind");
    return static_cast<W&>(widget);
}

} // namespace

Screen::Screen(Application& app, const ScreenDesc& desc)
    : m_app(app)
    , m_desc(desc)
{
    for (int slot = 0; slot < static_cast<int>(desc.widgets.size()); ++slot) {
        const WidgetDesc& w = desc.widgets[static_cast<std::size_t>(slot)];
        auto& slots = m_slots[w.name];
        // An array element goes to its index and a lone widget (index -1) to position 0; gaps stay
        // -1, which slotOf rejects. E.g. elements 0 and 2 of one name give [s0, -1, s2].
        const auto at = static_cast<std::size_t>(std::max(0, w.index));
        if (slots.size() <= at)
            slots.resize(at + 1, -1);
        slots[at] = slot;
    }
}

Screen::~Screen() = default;

const Bindings& Screen::bindings() const
{
    static const Bindings none;
    return none;
}

void Screen::resolveHandlers()
{
    // One row per slot with a null entry per event, so an unbound event raises nothing.
    m_handlers.assign(m_desc.widgets.size(), {});
    for (const Binding& b : bindings()) {
        // Of form bindings, Load goes to m_onLoad and any other event to m_onKeyDown.
        if (b.widget == kFormName) {
            (b.event == Event::Load ? m_onLoad : m_onKeyDown) = &b;
            continue;
        }
        // A binding naming no widget throws out_of_range from at, during the first load.
        for (int slot : m_slots.at(b.widget))
            m_handlers[static_cast<std::size_t>(slot)][static_cast<std::size_t>(b.event)] = &b;
    }
    m_handlersResolved = true;
}

// --- Load and unload -------------------------------------------------------

void Screen::ensureLoaded()
{
    if (m_loaded)
        return;
    // Bindings are resolved once, at the first load, and kept across unloads.
    if (!m_handlersResolved)
        resolveHandlers();
    auto loaded = std::make_unique<Loaded>();
    loaded->keyPreview = m_desc.keyPreview;
    loaded->widgets.reserve(m_desc.widgets.size());
    for (const WidgetDesc& w : m_desc.widgets) {
        loaded->widgets.push_back(makeWidget(*this, w));
        // Only labels with an index form arrays, placed at that index.
        if (w.index >= 0 && w.kind == WidgetKind::Label) {
            auto& elements = loaded->arrays[w.name];
            const auto at = static_cast<std::size_t>(w.index);
            if (elements.size() <= at)
                elements.resize(at + 1);
            elements[at] = static_cast<Label*>(loaded->widgets.back().get());
        }
    }
    // m_loaded is set before timers, shell and Load handler, so references made inside them find
    // the screen loaded instead of loading it again.
    m_loaded = std::move(loaded);
    // Timers are armed as their descriptions say before the Load handler, which may change them.
    for (auto& w : m_loaded->widgets) {
        if (w->kind() == WidgetKind::Timer)
            static_cast<Timer&>(*w).setEnabled(w->desc().enabled);
    }
    if (Shell* shell = m_app.shell())
        shell->screenLoaded(*this);
    raiseFormEvent(Event::Load);
}

void Screen::Unload()
{
    if (!m_loaded)
        return;
    // The shell hears of the unload while the widgets still exist.
    if (Shell* shell = m_app.shell())
        shell->screenUnloading(*this);
    for (auto& w : m_loaded->widgets) {
        if (w->kind() == WidgetKind::Timer)
            static_cast<Timer&>(*w).setEnabled(false);
    }
    m_visible = false;
    if (m_app.m_active == this)
        m_app.setActive(nullptr);
    // bury keeps the widgets alive until the outermost event returns, since this may run inside
    // one of their handlers.
    m_app.bury(std::move(m_loaded));
}

void Screen::Show()
{
    // The first show runs the Load handler before the screen is visible; showing a shown screen
    // still tells the shell and activates it again.
    ensureLoaded();
    m_visible = true;
    if (Shell* shell = m_app.shell())
        shell->screenShown(*this);
    m_app.setActive(this);
}

void Screen::Hide()
{
    // Hiding an unloaded screen loads it, running its Load handler.
    ensureLoaded();
    if (!m_visible)
        return;
    m_visible = false;
    if (m_app.m_active == this)
        m_app.setActive(nullptr);
    if (Shell* shell = m_app.shell())
        shell->screenHidden(*this);
}

void Screen::End()
{
    m_app.End();
}

void Screen::Restart()
{
    m_app.Restart();
}

Screen& Screen::form(std::string_view name) const
{
    return m_app.screen(name);
}

// --- References --------------------------------------------------------------

int Screen::slotOf(std::string_view name, int index) const
{
    const std::vector<int>* found = m_recentSlots.find(name);
    if (!found) {
        const auto it = m_slots.find(name);
        if (it == m_slots.end())
            throw std::out_of_range(std::string(m_desc.name) + " has no widget " + std::string(name));
        found = &it->second;
        m_recentSlots.remember(name, it->first, found);
    }
    const auto& slots = *found;
    // Index -1 and 0 both read position 0; below -1, past the end or at a gap throws. E.g. slots
    // [3, -1, 5]: index 1 throws, index 2 gives 5.
    const auto at = static_cast<std::size_t>(std::max(0, index));
    if (index < -1 || at >= slots.size() || slots[at] < 0)
        throw std::out_of_range(std::string(m_desc.name) + "." + std::string(name) + " has no element " +
                                std::to_string(index));
    return slots[at];
}

Widget& Screen::reference(std::string_view name, int index)
{
    // Resolved before loading, so an unknown name throws without loading the screen.
    const int slot = slotOf(name, index);
    ensureLoaded();
    return *m_loaded->widgets[static_cast<std::size_t>(slot)];
}

Label& Screen::label(std::string_view name, int index)
{
    return as<Label>(reference(name, index), WidgetKind::Label);
}

LabelArray Screen::labels(std::string_view name)
{
    ensureLoaded();
    // This cache lives in Loaded, so it goes with the arrays it points into when the screen
    // unloads.
    if (const std::vector<Label*>* recent = m_loaded->recentArrays.find(name))
        return LabelArray(*recent);
    const auto it = m_loaded->arrays.find(name);
    if (it == m_loaded->arrays.end())
        throw std::out_of_range(std::string(m_desc.name) + " has no label array " + std::string(name));
    m_loaded->recentArrays.remember(name, it->first, &it->second);
    return LabelArray(it->second);
}

Button& Screen::button(std::string_view name)
{
    return as<Button>(reference(name, -1), WidgetKind::Button);
}

Timer& Screen::timer(std::string_view name)
{
    return as<Timer>(reference(name, -1), WidgetKind::Timer);
}

bool Screen::keyPreview()
{
    ensureLoaded();
    return m_loaded->keyPreview;
}

void Screen::setKeyPreview(bool on)
{
    ensureLoaded();
    m_loaded->keyPreview = on;
}

std::span<const std::unique_ptr<Widget>> Screen::widgets() const
{
    // Empty while unloaded; never loads the screen.
    if (!m_loaded)
        return {};
    return m_loaded->widgets;
}

Widget* Screen::find(std::string_view name, int index) const
{
    // Does not load the screen, but an unknown name or element still throws.
    if (!m_loaded)
        return nullptr;
    return m_loaded->widgets[static_cast<std::size_t>(slotOf(name, index))].get();
}

Button* Screen::focusedButton() const
{
    return m_loaded ? const_cast<Button*>(m_loaded->focused) : nullptr;
}

// --- Events ------------------------------------------------------------------

void Screen::raise(const Widget& widget, Event event) const
{
    // The slot is where the widget's description sits in m_desc.widgets, so desc() must refer to
    // the screen description's own element.
    const auto slot = static_cast<std::size_t>(&widget.desc() - m_desc.widgets.data());
    // Widget events run with key code and shift both zero.
    if (const Binding* b = m_handlers[slot][static_cast<std::size_t>(event)])
        b->run(const_cast<Screen&>(*this), 0, 0);
}

void Screen::raiseFormEvent(Event event, std::int16_t keyCode, std::int16_t shift)
{
    const Binding* b = event == Event::Load ? m_onLoad : m_onKeyDown;
    if (b)
        b->run(*this, keyCode, shift);
}

// --- Focus -------------------------------------------------------------------

std::vector<Button*> Screen::tabOrder() const
{
    std::vector<Button*> order;
    for (const auto& w : widgets()) {
        if (w->kind() == WidgetKind::Button)
            order.push_back(static_cast<Button*>(w.get()));
    }
    // Only loaded buttons count, lowest tabIndex first.
    std::sort(order.begin(), order.end(),
              [](const Button* a, const Button* b) { return a->desc().tabIndex < b->desc().tabIndex; });
    return order;
}

void Screen::focus(const Button* button)
{
    // Needs a loaded screen; refocusing the same button does not tell the shell.
    if (m_loaded->focused == button)
        return;
    m_loaded->focused = button;
    if (Shell* shell = m_app.shell())
        shell->focusChanged(*this);
}

void Screen::activated()
{
    if (!m_loaded)
        return;
    const Button* current = m_loaded->focused;
    // Later activations keep an enabled focus; the first, or one finding no focus or a disabled
    // one, picks the first enabled button in tab order, else none.
    if (m_loaded->everActivated && current && current->enabled())
        return;
    m_loaded->everActivated = true;
    for (Button* b : tabOrder()) {
        if (b->enabled())
            return focus(b);
    }
    focus(nullptr);
}

void Screen::moveFocus(bool backwards)
{
    auto order = tabOrder();
    // The focused button stays even when disabled, so the walk can start from its place; other
    // disabled buttons drop out.
    std::erase_if(order, [&](const Button* b) { return !b->enabled() && b != m_loaded->focused; });
    if (order.empty())
        return;
    if (backwards)
        std::reverse(order.begin(), order.end());
    auto it = std::find(order.begin(), order.end(), m_loaded->focused);
    for (std::size_t step = 1; step <= order.size(); ++step) {
        // With no focus the walk starts past the last place, so step 1 picks the first. E.g. A, B,
        // C with B focused: Tab gives C; Shift+Tab walks C, B, A and gives A.
        const auto from = it == order.end() ? order.size() - 1 : static_cast<std::size_t>(it - order.begin());
        Button* next = order[(from + step) % order.size()];
        // Only the kept focused button can be disabled here; it is stepped over.
        if (next->enabled())
            return focus(next);
    }
}

void Screen::buttonDisabled(const Button& button)
{
    // Focus moves forward to the next enabled button; when there is none, it is cleared.
    if (m_loaded && m_loaded->focused == &button)
        moveFocus(false);
    if (m_loaded && m_loaded->focused == &button)
        focus(nullptr);
}

void Screen::keyToFocused(std::int16_t keyCode, std::int16_t shift)
{
    // With Alt held only access keys act: an unmatched key does nothing, and Alt+Tab does not move
    // the focus.
    if (shift & kAltKey) {
        for (Button* b : tabOrder()) {
            if (b->accessKey() == keyCode && b->enabled()) {
                focus(b);
                return raise(*b, Event::Click);
            }
        }
        return;
    }
    if (keyCode == kKeyTab)
        return moveFocus((shift & kShiftKey) != 0);
    // Space and Enter click the focused button only while it is enabled.
    const Button* focused = m_loaded->focused;
    if ((keyCode == kKeySpace || keyCode == kKeyEnter) && focused && focused->enabled())
        raise(*focused, Event::Click);
}

} // namespace app
