/*
 * Keeps the labels waiting to write and writes them all in one pass when the pacer calls a batch
 * due; only the first waiting label asks the page for a frame.
 */
#include "app/web/WriteBatch.h"

#include "app/web/Elements.h"
#include "app/web/Page.h"

#include <algorithm>
#include <utility>

namespace webshell {

namespace {

// A page's frame at 60 Hz, whole milliseconds: the pacer's frame.
constexpr int kFrameMs = 16;

} // namespace

WriteBatch::WriteBatch(const app::Clock& clock)
    : m_clock(clock)
    , m_pacer(kFrameMs)
{
}

void WriteBatch::request(LabelElement& label)
{
    // Later labels find a frame already asked for.
    if (m_waiting.empty())
        tekuran_page_frame_wanted();
    m_waiting.push_back(&label);
    m_pacer.request(m_clock.nowMs());
}

void WriteBatch::forget(const LabelElement& label)
{
    std::erase(m_waiting, &label);
}

bool WriteBatch::writeIfDue()
{
    if (m_waiting.empty() || !m_pacer.isDue(m_clock.nowMs()))
        return !m_waiting.empty();
    m_pacer.passedOn(m_clock.nowMs());
    // The list is taken empty before writing, so a label requested during a write waits for a
    // later frame.
    for (LabelElement* label : std::exchange(m_waiting, {}))
        label->write();
    return false;
}

} // namespace webshell
