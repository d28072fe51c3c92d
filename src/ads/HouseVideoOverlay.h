#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "services/HouseVideoPlayer.h"

namespace beatfall {

class AudioLoad;
class AudioSource;
class Engine;
class Node;

// The house video: an overlay kept above every screen that plays an animated card for one of the game's songs
// with its preview sounding, a countdown and a close button. While it is up the screen below gets no input and
// the game's sound is held. Closing before the countdown ends means no reward; after the end the card says the
// reward is ready and closes by itself shortly after. The back key closes it like the button.
class HouseVideoOverlay : public Component, public HouseVideoPlayer {
public:
    static constexpr double kClipSeconds = 8.0;
    static constexpr double kLingerSeconds = 2.5;     // after the end, before it closes by itself
    static constexpr double kFailureAtSeconds = 2.5;  // where a broken clip breaks off
    static constexpr double kFailureNoticeSeconds = 1.2;
    static constexpr const char* kPreview = "Musics/Previews/1";
    static constexpr const char* kCountdownPrefix = "جایزه تا ";
    static constexpr const char* kCountdownSuffix = " ثانیه دیگر";
    static constexpr const char* kRewardReady = "جایزه‌ات آماده است";
    static constexpr const char* kPlaybackFailed = "پخش ویدیو ممکن نشد";
    static constexpr const char* kTagline = "با ریتم همراه شو و جایزه بگیر";

    // Makes the overlay's node on the canvas of the objects kept across screens, drawn above everything there.
    static HouseVideoOverlay& create(Engine& engine, std::string songTitle);

    explicit HouseVideoOverlay(std::string songTitle);
    ~HouseVideoOverlay() override;

    void play(const std::string& placementId, bool failPlayback, OnEnd onEnd) override;
    bool playing() const override { return playing_; }

    // The close button's action.
    void close();
    double elapsed() const { return elapsed_; }
    Node* closeButton() const { return closeButton_; }

    void update() override;
    void onDestroy() override;

private:
    void build();
    void startPreview();
    void animate();
    void finish(bool watchedToEnd);
    void release();

    std::string songTitle_;
    bool playing_ = false;
    bool failPlayback_ = false;
    bool failed_ = false;
    double elapsed_ = 0;
    OnEnd onEnd_;
    std::unique_ptr<AudioLoad> previewLoad_;
    std::unique_ptr<AudioSource> preview_;
    bool holding_ = false;
    bool blocking_ = false;

    Node* card_ = nullptr;
    Node* disc_ = nullptr;
    Node* countdown_ = nullptr;
    Node* countdownDigits_ = nullptr;
    Node* progress_ = nullptr;
    Node* closeButton_ = nullptr;
    std::vector<Node*> notes_;
    std::vector<Node*> bars_;
};

}  // namespace beatfall
