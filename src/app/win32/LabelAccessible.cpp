/*
 * Serves a window's accessibility requests through the system's standard object for it, giving the
 * role and name of static text. answerGetObject wraps a fresh standard object in LabelAccessible
 * and hands a reference to the client. get_accRole and get_accName answer only for the object
 * itself; every other member forwards the call unchanged. The wrapper counts its own references,
 * and the last Release deletes it and releases the standard object it holds.
 */
#include "app/win32/LabelAccessible.h"

#include <oleacc.h>

#include <string>

namespace win32shell {

namespace {

bool isSelf(const VARIANT& child)
{
    // Only a 32-bit integer child id equal to CHILDID_SELF counts; any other id or variant type is
    // rejected.
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's standard object for the window, with the role and name of
// static text.
class LabelAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to standard; the destructor releases it.
    LabelAccessible(HWND hwnd, IAccessible* standard)
        : m_hwnd(hwnd)
        , m_standard(standard)
    {
    }
    LabelAccessible(const LabelAccessible&) = delete;
    LabelAccessible& operator=(const LabelAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        // All three interfaces are served by the same pointer, since IAccessible derives from
        // IDispatch, which derives from IUnknown.
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            // Every pointer handed out carries its own reference.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    // Interlocked, since clients may call from other threads.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&m_references);
        // The last reference deletes the object; the count it returns is only informative.
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        // Asking for a child's role fails with E_INVALIDARG instead of reaching the standard
        // object.
        if (!isSelf(child))
            return E_INVALIDARG;
        role->vt = VT_I4;
        // Always static text, whatever the standard object would report.
        role->lVal = ROLE_SYSTEM_STATICTEXT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!isSelf(child))
            return E_INVALIDARG;
        // Sized for the text plus its terminator.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(m_hwnd)) + 1, L'\0');
        // Cut to the count actually copied, which may be less than the length asked for first; an
        // empty text gives an empty name.
        text.resize(static_cast<std::size_t>(GetWindowTextW(m_hwnd, text.data(), static_cast<int>(text.size()))));
        *name = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        // A failed allocation is reported as out of memory.
        return *name ? S_OK : E_OUTOFMEMORY;
    }

    // The rest is the standard object's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return m_standard->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return m_standard->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return m_standard->GetIDsOfNames(riid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override
    {
        return m_standard->Invoke(id, riid, locale, flags, params, result, exception, argument);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return m_standard->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return m_standard->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return m_standard->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return m_standard->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return m_standard->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return m_standard->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return m_standard->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return m_standard->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return m_standard->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return m_standard->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        return m_standard->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return m_standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return m_standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_standard->put_accValue(child, value);
    }

private:
    // Private, so only Release can delete the object.
    ~LabelAccessible() { m_standard->Release(); }

    // Starts at one: the reference of whoever created it.
    LONG m_references = 1;
    HWND m_hwnd;
    IAccessible* m_standard;
};

} // namespace

LRESULT answerGetObject(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // Only the client object is answered; returning 0 for any other id leaves that request to the
    // system's default handling.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT)
        return 0;
    // The reference is handed over through COM, on this thread.
    static const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)com;
    // Any failure to get the standard object also returns 0, so the window is served by the
    // system's default object.
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard))))
        return 0;
    // The new object holds the only reference so far.
    auto* label = new LabelAccessible(hwnd, standard);
    // The reference handed over is counted by LresultFromObject itself.
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, label);
    // The creator's reference is dropped, so the object lives exactly as long as the client holds
    // it.
    label->Release();
    // A failed HRESULT is negative and becomes 0.
    return result > 0 ? result : 0;
}

} // namespace win32shell
