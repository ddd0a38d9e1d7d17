/*
 * Turns SDL events into key, axis and pointer input for the engine. handle sorts the events; bound
 * keys and buttons go through the bindings to act, which either holds a game key or calls the
 * window's handler. hold merges the sources of a key in holders_ and queues only real changes,
 * while stick and trigger travel is queued directly. Losing focus, losing a pad or changing the
 * bindings goes through release_all, so that no key stays down. controllers_ owns the open pads,
 * by instance ID.
 */
#include "app/desktop/sdl_input.hpp"

#include <algorithm>
#include <string>

#include "app/desktop/pad_mappings.hpp"

namespace app {

using engine::Key;

std::optional<Key> key_from_sdl(SDL_Keycode key) {
    // SDL's letter codes are consecutive, and Key's letters must be too, in the same order: SDLK_c
    // becomes Key::A + 2.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        default:
            return std::nullopt;
    }
}

std::optional<Key> game_key(Action action) {
    switch (action) {
        case Action::SteerLeft:
            return Key::Left;
        case Action::SteerRight:
            return Key::Right;
        case Action::Throttle:
            return Key::Up;
        case Action::Brake:
            return Key::Down;
        case Action::Horn:
            return Key::H;
        case Action::Pause:
            return Key::Escape;
        case Action::Restart:
            return Key::R;
        // No game key: act passes such an action to the window's handler instead.
        default:
            return std::nullopt;
    }
}

namespace {

// The keys that reach the game as themselves when no action has them: the letters and the
// arrows drive only through the bindings (a letter the player moved elsewhere must not still
// steer).
bool menu_key(Key key) {
    return key == Key::Escape || key == Key::Return || key == Key::Tab || key == Key::Shift ||
           key == Key::Space;
}

}  // namespace

InputRouter::~InputRouter() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

void InputRouter::hold(Key key, Holder holder, bool down) {
    // One bit for each holder. With Up held by a bound key (2048) and then the stick (4), h goes
    // 0, 2048, 2052, and back through 4 to 0 when the key is let go first; only the first and last
    // steps queue anything. Repeating the same state changes nothing, so axis events may call this
    // freely.
    uint32_t& h = holders_[static_cast<size_t>(key)];
    uint32_t before = h;
    h = down ? (h | holder) : (h & ~static_cast<uint32_t>(holder));
    if ((before == 0) != (h == 0))
        input_.queue_key(
            key, h != 0,
            (holder & kKeyboardHolders) ? engine::InputDevice::Keyboard : engine::InputDevice::Pad);
}

// Clears the holders as well as queuing the releases, so a late key-up from SDL finds its bit
// already clear and queues nothing. The axes go to 0 too, since they have no holders to tell
// whether they were in use.
void InputRouter::release_all() {
    for (size_t k = 0; k < holders_.size(); ++k)
        if (holders_[k] != 0) {
            holders_[k] = 0;
            input_.queue_key(static_cast<Key>(k), false);
        }
    for (auto a : {engine::PadAxis::Steer, engine::PadAxis::Throttle, engine::PadAxis::Brake})
        input_.queue_pad_axis(a, 0);
}

void InputRouter::tap_escape() {
    // A press the game sees for one frame, whoever else holds the key.
    if (holders_[static_cast<size_t>(Key::Escape)] != 0) return;
    // holders_ stays untouched, so the pair leaves no trace for later presses.
    input_.queue_key(Key::Escape, true);
    input_.queue_key(Key::Escape, false);
}

void InputRouter::axis(const SDL_ControllerAxisEvent& e) {
    const int v = e.value;
    // SDL's range is -32768 to 32767, so full left would come out just below -1 without the clamp.
    const float travel = std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
    switch (e.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            // Both directions are updated at each event: a jump from -20000 to 15000 releases Left
            // and then presses Right, even if no event came from the middle.
            hold(Key::Left, StickX, v < -kAxisThreshold);
            hold(Key::Right, StickX, v > kAxisThreshold);
            input_.queue_pad_axis(engine::PadAxis::Steer, travel);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
            hold(Key::Up, StickY, v < -kAxisThreshold);
            hold(Key::Down, StickY, v > kAxisThreshold);
            break;
        // The triggers are pedals only: in proportion, never as keys.
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            // A negative reading counts as a pedal not pressed.
            input_.queue_pad_axis(engine::PadAxis::Throttle, std::max(travel, 0.0f));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            input_.queue_pad_axis(engine::PadAxis::Brake, std::max(travel, 0.0f));
            break;
        default:
            break;
    }
}

void InputRouter::button(const SDL_ControllerButtonEvent& e) {
    const bool down = e.state == SDL_PRESSED;
    const auto pressed = static_cast<SDL_GameControllerButton>(e.button);
    // These return before the bindings are asked, so B, X and Y keep their menu meaning whatever
    // is bound.
    switch (pressed) {  // the menus' own buttons
        case SDL_CONTROLLER_BUTTON_B:
            hold(Key::Escape, PadB, down);
            return;
        case SDL_CONTROLLER_BUTTON_X:  // the buttons on screen: next one, as Tab
            hold(Key::Tab, PadX, down);
            return;
        case SDL_CONTROLLER_BUTTON_Y:  // press the focused one, as Return
            hold(Key::Return, PadY, down);
            return;
        default:
            break;
    }
    if (auto action = bindings_.action_for_button(pressed)) {
        const Binding& b = bindings_.of(*action);
        // The slot gives each of an action's two buttons its own holder bit; with a shared one,
        // letting go of either would release the key while the other is still down.
        act(*action, b.buttons[0] == pressed ? 0 : 1, false, down);
    }
}

void InputRouter::act(Action action, int slot, bool keyboard, bool down) {
    if (auto key = game_key(action)) {
        const Holder holder =
            keyboard ? (slot == 0 ? KeySlot0 : KeySlot1) : (slot == 0 ? ButtonSlot0 : ButtonSlot1);
        hold(*key, holder, down);
    } else if (down && window_action_) {
        window_action_(action);
    }
}

void InputRouter::set_bindings(const ControlBindings& bindings) {
    // Must come before the new bindings are stored: a later release is looked up through them, and
    // could miss the bit that the old ones set.
    release_all();
    bindings_ = bindings;
}

void InputRouter::rumble(float strength, double seconds) {
    const float s = std::clamp(strength, 0.0f, 1.0f);
    // The high-frequency motor gets three quarters of the low one's strength: 0.5 gives 32767 and
    // 24576.
    const auto low = static_cast<Uint16>(s * 0xFFFF), high = static_cast<Uint16>(s * 0xC000);
    // At most 5 seconds, so 5000 ms; a negative time becomes 0.
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0, 5.0) * 1000);
    for (auto& [id, pad] : controllers_) SDL_GameControllerRumble(pad, low, high, ms);
}

void InputRouter::open_pad(int device_index) {
    // A pad can be announced more than once, for instance after map_plain_joystick opened it. SDL
    // counts opens, so a second one would need a second close. The device index can shift as pads
    // come and go; the instance ID stays the pad's own while it is connected.
    if (controllers_.count(SDL_JoystickGetDeviceInstanceID(device_index))) return;  // open
    if (SDL_GameController* pad = SDL_GameControllerOpen(device_index))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
}

void InputRouter::map_plain_joystick(int device_index) {
    // Opened only to read what the mapping needs, which SDL gives for an open stick; one that will
    // not open is passed over.
    SDL_Joystick* stick = SDL_JoystickOpen(device_index);
    if (!stick) return;
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick), guid, sizeof guid);
    const char* name = SDL_JoystickName(stick);
    const std::string mapping =
        default_pad_mapping(guid, name ? name : "Pad", SDL_JoystickNumAxes(stick),
                            SDL_JoystickNumButtons(stick), SDL_JoystickNumHats(stick));
    SDL_JoystickClose(stick);
    if (SDL_GameControllerAddMapping(mapping.c_str()) < 0) {
        if (log_)
            log_(std::string("Pad ") + (name ? name : "") + ": no mapping (" + SDL_GetError() +
                 ")");
        return;
    }
    if (log_)
        log_(std::string("Pad ") + (name ? name : "") + " has no mapping: the default one is used");
    // With the mapping accepted SDL should now see a controller at this index; the check keeps
    // open_pad from trying one it does not.
    if (SDL_IsGameController(device_index)) open_pad(device_index);
}

bool InputRouter::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is swallowed, or a held key would fire its window action again and
            // again.
            if (event.key.repeat) return true;
            // Bindings go by scancode and are asked first; only an unbound key is looked up by its
            // symbol, so a bound Space does its action and not its menu job.
            if (auto action = bindings_.action_for_key(event.key.keysym.scancode)) {
                const Binding& b = bindings_.of(*action);
                act(*action, b.keys[0] == event.key.keysym.scancode ? 0 : 1, true,
                    event.type == SDL_KEYDOWN);
            } else if (auto key = key_from_sdl(event.key.keysym.sym); key && menu_key(*key)) {
                hold(*key, Keyboard, event.type == SDL_KEYDOWN);
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return true;
            // Needs set_window_height first: at a height of 720 a click at y 700 becomes 20, while
            // with the initial 0 it would be -700.
            input_.queue_pointer(
                pointer_from_window(event.button.x, event.button.y, window_height_),
                event.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_MOUSEMOTION:
            input_.queue_pointer_move(
                pointer_from_window(event.motion.x, event.motion.y, window_height_));
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index in the added events but an instance ID in the removed one,
            // which is why the removal can search controllers_ directly.
            open_pad(event.cdevice.which);
            return true;
        case SDL_JOYDEVICEADDED:
            // A joystick that SDL can map also arrives as a controller event, which opens it.
            if (!SDL_IsGameController(event.jdevice.which)) map_plain_joystick(event.jdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A pad that was never opened is not in the map and needs nothing.
            if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                // This lets go of the keyboard's keys too, since the holder bits do not tell one
                // pad from another.
                release_all();  // nothing stays held by a pad that is gone
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            axis(event.caxis);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(event.cbutton);
            return true;
        case SDL_WINDOWEVENT:
            // Other window events, such as a resize, are left to the caller.
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
            // Keys let go while another window has focus never reach us.
            release_all();
            // After release_all, since tap_escape does nothing while Escape has a holder.
            tap_escape();
            return true;
        default:
            return false;
    }
}

}  // namespace app
