#pragma once
// Every picture the demo ships, by resource path under content/images/ (no extension).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace art {

struct Picture {
    std::string path;  // "Backgrounds/Forest"
    int width;
    int height;
    std::function<void(Canvas&)> draw;
};

[[nodiscard]] std::vector<Picture> AllPictures();

// The groups AllPictures is made of.
void AddPlaces(std::vector<Picture>& all);     // backgrounds
void AddGallery(std::vector<Picture>& all);    // CGs and their variants
void AddInterface(std::vector<Picture>& all);  // buttons, panels, slider parts, the gallery's cells

// Places the gallery draws again at other moments.
void DrawVillage(Canvas& c, int lit, std::uint32_t seed);
void DrawBellTower(Canvas& c, float phase, std::uint32_t seed);
void DrawShrineGate(Canvas& c, float cx, float base, float scale, float open);
void DrawForest(Canvas& c);

}  // namespace art
