#pragma once
// Driver commands of the SDK layer (installed when the library loads):
//   {"cmd":"sdk.logPlay","state":"PLAY"|"WIN"|"LOSE","params":[k, v, ...]}    a play event
//   {"cmd":"ads.interstitial","placement":P}   P "InterCapping", "InterFinishState" or "InterEnding"
//        goes through AdsController (its placement and level pair); others straight to the facade.
//        Answers {"shown": bool}.
//   {"cmd":"ads.rewarded","placement":P,"params":[...]}   answers; the reward arrives later (sdk.state)
//   {"cmd":"ads.banner","show":bool}            bottom banner through AdsController
//   {"cmd":"ads.close"}                          the close button of the showing ad
//   {"cmd":"app.pause","paused":bool}            the application goes to / comes back from background
//   {"cmd":"push.deliver","token":T | "from":F}  a push registration token or message arrives
//   {"cmd":"sdk.state"}                          timeFirstOpen, countPlay, isInitialized,
//        firebaseInitialized, remoteConfig, config {freeAds, tarvikAppId}, ad {showing, kind,
//        secondsLeft}, rewards (results of rewarded requests so far)
// `state` also carries "ad": the showing simulated ad.
namespace Tarvik {

class SdkDriverCommands {
  public:
    static void install();
};

} // namespace Tarvik
