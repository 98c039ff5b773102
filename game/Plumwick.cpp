// The game library's anchor: the game's folders (frame, input, tween, ...) hold its classes.
namespace plumwick {
const char* GameName() { return "plumwick"; }
}  // namespace plumwick
