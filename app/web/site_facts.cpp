// A build tool for the site (tools/web_site.py), run under Node.js: prints
// as JSON what the site is built from that only the program knows: the
// pictures the start window shows with the sizes it shows them at (made at
// 1x, 2x and 3x of them), the texts the start window shows in each of the
// page's faces (the font subsets the page loads first), and the texts its
// results draw from (the face lists, in the Song face: a subset of their
// own, loaded when a result is first drawn), and the start window's Song
// texts by the size and weight they are drawn at (the Song face's strikes
// are cut by them). The rest of the game's texts come in a last subset of
// each face.
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "app/accessibility.h"
#include "app/web/fonts.h"
#include "app/web/pictures.h"
#include "app/web/text.h"

int main() {
  using namespace frame;
  const WindowDef& start = StartWindow();
  std::printf("{\"pictures\": [");
  const char* comma = "";
  for (const web::ShownPicture& p : web::PicturesShown(start)) {
    std::printf("%s{\"resource\": %s, \"width\": %d, \"height\": %d}", comma, web::JsonString(p.resource).c_str(),
                p.width, p.height);
    comma = ", ";
  }
  // The menus draw in the default GUI font (the window's title is the
  // browser tab's, which draws it in a face of its own); each control in
  // its own; a label's captions include the one that checks it. The face
  // lists kept in hidden edit boxes are what the result labels draw from, in
  // the Song face.
  std::string song, sans;
  std::string results;
  std::map<std::pair<int, bool>, std::string> song_sizes;
  for (const MenuItemDef& top : start.menu) {
    sans += Utf8(top.caption);
    for (const MenuItemDef& item : top.items) sans += Utf8(item.caption);
  }
  for (const ControlDef& c : start.controls) {
    const std::string text = Utf8(c.text) + Utf8(c.accessibility.checkedCaption);
    if (c.kind == ControlKind::EditBox && !c.visible) results += text;
    else (web::DrawnInSong(c.font) ? song : sans) += text;
    if (c.kind != ControlKind::EditBox && web::DrawnInSong(c.font)) {
      song_sizes[{web::FontPixels(*c.font), c.font->weight >= 700}] += text;
    }
  }
  std::printf("], \"title\": %s, \"song\": %s, \"results\": %s, \"sans\": %s, \"song_sizes\": [",
              web::JsonString(web::PageText(start.title)).c_str(), web::JsonString(song).c_str(),
              web::JsonString(results).c_str(), web::JsonString(sans).c_str());
  comma = "";
  for (const auto& [size, text] : song_sizes) {
    std::printf("%s{\"size\": %d, \"bold\": %s, \"text\": %s}", comma, size.first, size.second ? "true" : "false",
                web::JsonString(text).c_str());
    comma = ", ";
  }
  std::printf("]}\n");
  return 0;
}
