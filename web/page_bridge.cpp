/*
 * Carries out page.h's requests in the browser: EM_JS functions run the JavaScript for messages,
 * the title, the frame download and the glyph atlas, and emscripten's HTML5 calls handle full
 * screen and the canvas size. Messages, the key table and screenshots go to hooks the page may set
 * on Module; a missing hook is skipped. The glyph copy runs once and its outcome is kept.
 */
#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/overlay.h"
#include "app/overlay_glyphs.h"
#include "web/page.h"

namespace {

// The page's index.html defines Module.showMessage; without it the text goes to the console.
EM_JS(void, showMessageOnPage, (int kind, const char* text), {
    const message = UTF8ToString(text);
    const kinds = [ "refused", "help", "ended" ];
    if (Module["showMessage"]) {
        // kinds is indexed by the enum's value cast to int, so its order must stay that of
        // PageMessage: Refused 0, Help 1, Ended 2.
        Module["showMessage"](kinds[kind], message);
    } else {
        console.log(message);
    }
});

EM_JS(void, showKeysOnPage, (const char* text), {
    if (Module["showKeys"]) {
        Module["showKeys"](UTF8ToString(text));
    }
});

EM_JS(void, setTitleOfPage, (const char* title), { document.title = UTF8ToString(title); });

// The data URL is read from the canvas at this call, which is why it must run before the frame's
// drawing buffer is cleared.
EM_JS(void, downloadCanvas, (const char* name), {
    const url = Module["canvas"].toDataURL("image/png");
    const link = document.createElement("a");
    link.href = url;
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    if (Module["onScreenshot"]) {
        Module["onScreenshot"](link.download, url);
    }
});

// 16 x 16 cells of cell pixels; the atlas's rows run bottom first, the 2-D canvas's top first.
EM_JS(int, drawGlyphs, (unsigned char* atlas, int cells, int cell, int baseline, int leftRoom), {
    const size = cells * cell;
    const canvas = document.createElement("canvas");
    canvas.width = size;
    canvas.height = size;
    const g = canvas.getContext("2d");
    if (!g) {
        return 0;
    }
    g.fillStyle = "#000";
    g.fillRect(0, 0, size, size);
    g.fillStyle = "#fff";
    g.font = '15px "DejaVu Sans Mono", "Liberation Mono", monospace';
    g.textBaseline = "alphabetic";
    for (let code = 33; code < 256; ++code) {
        // Codes below 33 and from 127 to 160 are never drawn, so their cells stay black.
        if (code >= 127 && code < 161) {
            continue;
        }
        // With 16 cells, code 65 goes to column 1, row 4 counted from the canvas's bottom, its
        // baseline baseline pixels above that row's bottom edge; after the flip below, the glyph
        // lies in atlas rows 4*cell to 5*cell-1.
        const x = (code % cells) * cell + leftRoom;
        const y = size - Math.floor(code / cells) * cell - baseline;
        g.fillText(String.fromCharCode(code), x, y);
    }
    const pixels = g.getImageData(0, 0, size, size).data;
    for (let y = 0; y < size; ++y) {
        for (let x = 0; x < size; ++x) {
            // Only the red byte is kept, as white on black gives grey pixels; canvas row y goes to
            // atlas row size-1-y.
            HEAPU8[atlas + (size - 1 - y) * size + x] = pixels[(y * size + x) * 4];
        }
    }
    return 1;
});

} // namespace

void showPageMessage(PageMessage kind, const char* text) {
    showMessageOnPage(static_cast<int>(kind), text);
}

void showPageKeys(const char* text) {
    showKeysOnPage(text);
}

void setPageTitle(const char* title) {
    setTitleOfPage(title);
}

void offerFrameDownload(const char* name) {
    downloadCanvas(name);
}

void toggleCanvasFullScreen() {
    EmscriptenFullscreenChangeEvent status{};
    if (emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
        status.isFullscreen) {
        emscripten_exit_fullscreen();
        return;
    }
    // The canvas takes the screen's pixels, so the frame is drawn at its size, not stretched.
    EmscriptenFullscreenStrategy strategy{};
    strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
    strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_HIDEF;
    strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
    emscripten_request_fullscreen_strategy("#canvas", 1, &strategy);
}

void canvasSize(int& width, int& height) {
    emscripten_get_canvas_element_size("#canvas", &width, &height);
}

bool copyBrowserGlyphs() {
    static int tried = 0;
    static bool ready = false;
    // Only the first call draws, after setting every advance to helpPanelCharWidth; later calls
    // return the stored outcome, which needs both a drawn atlas and glyphAtlasLooksRight.
    if (tried++ == 0) {
        for (int& advance : glyphAdvances) {
            advance = helpPanelCharWidth;
        }
        ready = drawGlyphs(glyphAtlas, glyphCellsPerRow, glyphCellSize, glyphCellBaseline,
                           glyphCellLeftRoom) != 0 &&
                glyphAtlasLooksRight();
    }
    return ready;
}
