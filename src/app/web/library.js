// The page's side of src/app/web/Page.h: hands the shell's calls to page.js
// (window.tekuranPage), strings and pixels read out of the program's memory.

mergeInto(LibraryManager.library, {
  tekuran_page_desktop: function (width, height) {
    tekuranPage.desktop(width, height);
  },
  tekuran_page_window: function (name, caption, left, top, width, height, background, closeBox, icon, iconSize) {
    return tekuranPage.window(UTF8ToString(name), UTF8ToString(caption), left, top, width, height,
                              UTF8ToString(background), !!closeBox,
                              HEAPU8.slice(icon, icon + iconSize * iconSize * 4), iconSize);
  },
  tekuran_page_window_shown: function (window, shown) {
    tekuranPage.windowShown(window, !!shown);
  },
  tekuran_page_window_active: function (window) {
    tekuranPage.windowActive(window);
  },
  tekuran_page_window_remove: function (window) {
    tekuranPage.windowRemove(window);
  },
  tekuran_page_widget: function (window, container, name, kind, left, top, width, height, text, background, align,
                                 border, fontPx, visible, enabled) {
    return tekuranPage.widget(window, container, UTF8ToString(name), kind, left, top, width, height, UTF8ToString(text),
                              UTF8ToString(background), align, !!border, fontPx, !!visible, !!enabled);
  },
  tekuran_page_label: function (widget, text, background, visible) {
    tekuranPage.label(widget, UTF8ToString(text), UTF8ToString(background), !!visible);
  },
  tekuran_page_enabled: function (widget, enabled) {
    tekuranPage.enabled(widget, !!enabled);
  },
  tekuran_page_focus: function (window, widget) {
    tekuranPage.focus(window, widget);
  },
  tekuran_page_frame_wanted: function () {
    tekuranPage.frameWanted();
  },
  tekuran_page_wake_in: function (ms) {
    tekuranPage.wakeIn(ms);
  },
  tekuran_page_ended: function () {
    tekuranPage.ended();
  },
});
