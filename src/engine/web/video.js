// The browser's film player (src/engine/web/HtmlVideoPlayer.cpp): an HTML <video> element
// laid over the canvas at the film's box, its events queued for the game to take once a
// frame. The film and the skip button's picture come from the page's file system as blob
// addresses; a film of the shipped tree, no part of acre.data, is fetched from beside the page
// when it is played (a page address, not a path). Phone browsers start only a muted film, played inline: it starts muted and a
// tap on it brings the sound.
/* global Module, FS */
Module.acreVideo = {
  // Event codes, as the game's VideoPlayer::Event numbers them.
  PLAYING: 0, PAUSED: 1, STOPPED: 2, COMPLETED: 3,
  video: null,
  skip: null,
  urls: [],
  events: [],
  started: false,
  ended: false,

  url: function (path, type) {
    const address = URL.createObjectURL(new Blob([FS.readFile(path)], { type: type }));
    this.urls.push(address);
    return address;
  },
  // Lays `element` over the box (x, y, w, h) of the canvas's pixels, in the page's CSS pixels.
  place: function (element, x, y, w, h) {
    const canvas = Module.canvas;
    const r = canvas.getBoundingClientRect();
    const sx = r.width / canvas.width, sy = r.height / canvas.height;
    Object.assign(element.style, {
      position: "fixed", left: r.left + x * sx + "px", top: r.top + y * sy + "px",
      width: w * sx + "px", height: h * sy + "px", zIndex: "10", margin: "0", padding: "0",
      border: "0",
    });
  },
  end: function (code) {
    if (this.ended) return;
    this.ended = true;
    this.events.push(code);
  },
  play: function (path, x, y, w, h, backing) {
    this.remove();
    let address;
    if (path.startsWith("/")) {
      try {
        address = Promise.resolve(this.url(path, "video/mp4"));
      } catch (e) {
        console.error("acre: the film " + path + " cannot be read: " + e);
        return false;
      }
    } else {
      address = fetch(path).then(function (response) {
        if (!response.ok) throw new Error("HTTP " + response.status);
        return response.blob();
      }).then(function (blob) { return URL.createObjectURL(blob); });
    }
    const video = document.createElement("video");
    video.muted = true;
    video.playsInline = true;
    video.setAttribute("playsinline", "");
    video.setAttribute("webkit-playsinline", "");
    video.disablePictureInPicture = true;
    video.controls = false;
    video.preload = "auto";
    video.style.objectFit = "contain";
    video.style.background = backing ? "#000" : "transparent";
    this.place(video, x, y, w, h);
    const self = this;
    video.addEventListener("playing", function () {
      if (self.started) return;
      self.started = true;
      self.events.push(self.PLAYING);
    });
    // The browser pauses it itself when the page goes to the background.
    video.addEventListener("pause", function () {
      if (!video.ended) self.end(self.PAUSED);
    });
    video.addEventListener("ended", function () { self.end(self.COMPLETED); });
    video.addEventListener("error", function () {
      console.error("acre: the film " + path + " cannot be played: " +
                    (video.error ? video.error.message || video.error.code : "unknown"));
      self.end(self.STOPPED);
    });
    video.addEventListener("pointerdown", function () { video.muted = false; });
    document.body.appendChild(video);
    this.video = video;
    address.then(function (made) {
      if (self.video !== video) {  // removed while it was fetched
        URL.revokeObjectURL(made);
        return;
      }
      if (!self.urls.includes(made)) self.urls.push(made);
      video.src = made;
      return video.play();
    }).catch(function (e) {
      if (e.name === "AbortError") return;  // removed before it started
      console.error("acre: the film " + path + " does not start: " + e);
      if (self.video === video) self.end(self.STOPPED);
    });
    return true;
  },
  layout: function (x, y, w, h) {
    if (this.video) this.place(this.video, x, y, w, h);
  },
  setSkip: function (path, x, y, w, h) {
    if (!this.video) return;
    if (!this.skip) {
      const skip = document.createElement("img");
      try {
        skip.src = this.url(path, "image/png");
      } catch (e) {
        console.error("acre: the skip button " + path + " cannot be read: " + e);
      }
      skip.alt = "skip";
      skip.draggable = false;
      const self = this;
      skip.addEventListener("click", function () { self.stop(self.STOPPED); });
      document.body.appendChild(skip);
      this.skip = skip;
    }
    this.place(this.skip, x, y, w, h);
    this.skip.style.zIndex = "11";
  },
  // Ends the film with `code` (stopped, or paused by the game's leaving).
  stop: function (code) {
    if (!this.video || this.ended) return;
    this.end(code);
    this.video.pause();
  },
  remove: function () {
    if (this.video) {
      this.video.pause();
      this.video.removeAttribute("src");
      this.video.load();
      this.video.remove();
    }
    if (this.skip) this.skip.remove();
    this.urls.forEach(function (address) { URL.revokeObjectURL(address); });
    this.urls = [];
    this.video = this.skip = null;
    this.events = [];
    this.started = this.ended = false;
  },
  // The next event's code, or -1.
  poll: function () {
    return this.events.length ? this.events.shift() : -1;
  },
};
