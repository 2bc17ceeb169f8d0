// Renders the scalable game icon into the PNG sizes desktops look for, at build time, so the
// repository holds only the SVG. Usage: rb_icons ICON.svg OUTDIR SIZE...  (OUTDIR/SIZE.png)

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: rb_icons ICON.svg OUTDIR SIZE...\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        int size = std::atoi(argv[i]);
        if (size < 8 || size > 4096) {
            std::fprintf(stderr, "rb_icons: bad size '%s'\n", argv[i]);
            return 2;
        }
        SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
        if (!rw) {
            std::fprintf(stderr, "rb_icons: cannot read %s: %s\n", argv[1], SDL_GetError());
            return 1;
        }
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
        SDL_RWclose(rw);
        if (!s) {
            std::fprintf(stderr, "rb_icons: cannot render %s: %s\n", argv[1], IMG_GetError());
            return 1;
        }
        std::string out = std::string(argv[2]) + "/" + std::to_string(size) + ".png";
        int rc = IMG_SavePNG(s, out.c_str());
        SDL_FreeSurface(s);
        if (rc != 0) {
            std::fprintf(stderr, "rb_icons: cannot write %s: %s\n", out.c_str(), IMG_GetError());
            return 1;
        }
    }
    return 0;
}
