// A blind player in the browser: from the main menu, only the keyboard, and
// only what the page's live region says (what a screen reader reads out).
// Tab moves the focus and the focused button's name is said; Enter presses
// it. A numbers training round is played from the draw it hears, its best
// calculation entered line by line through the plates and the operators;
// then a letters round, a word of the heard letters typed. Both results are
// heard on the result screen.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const path = require("path");
const {execFileSync} = require("child_process");
const {ROOT, EPOCH, start, open, play, walk} = require("./harness");

const DRIVEN = `driven&no-offline&fixed-time=${EPOCH}`;
let env;
test.before(async () => { env = await start(); });
test.after(async () => { if (env) await env.close(); });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const TO_MENU = walk("/shots").split(/^screenshot \/shots\/menu.png$/m)[0].replace(/^screenshot .*$/gm, "");
const OPERATORS = {"+": "plus", "-": "moins", "*": "multiplié par", "/": "divisé par"};

// The player's ears: every text the live region takes, in order.
class Listener {
  constructor(page) { this.page = page; }
  async start() {
    await this.page.evaluate(() => {
      const live = document.getElementById("zorm-live");
      window.zormHeard = [];
      new MutationObserver(() => {
        if (live.textContent) window.zormHeard.push(live.textContent);
      }).observe(live, {childList: true, characterData: true, subtree: true});
    });
  }
  // What was said since the last call, once `seconds` of game time have gone by.
  async after(seconds) {
    await play(this.page, `wait ${seconds}\n`);
    await sleep(150);  // the page puts each text in after a moment
    return this.page.evaluate(() => window.zormHeard.splice(0));
  }
  async key(name, seconds = 0.4) {
    await this.page.keyboard.press(name);
    return this.after(seconds);
  }
  // Tab until `name` is said (at most `most` Tabs); each Tab says one name.
  async tabTo(name, most = 30) {
    const names = [];
    for (let i = 0; i < most; ++i) {
      const said = await this.key("Tab");
      assert.strictEqual(said.length, 1, `one name for a Tab toward ${name}: ${JSON.stringify(said)}`);
      names.push(said[0]);
      if (said[0] === name) return;
    }
    assert.fail(`never heard "${name}"; heard ${JSON.stringify(names)}`);
  }
  async press(name) {
    await this.tabTo(name);
    await this.page.keyboard.press("Enter");
  }
}

// The rules shown before a first round: Enter turns their pages until the round's draw is said.
async function untilTheDraw(ears, pattern) {
  const heard = [];
  for (let i = 0; i < 40; ++i) {
    for (const s of await ears.after(0.5)) {
      heard.push(s);
      const m = pattern.exec(s);
      if (m) return m;
    }
    if (i % 3 === 2) await ears.page.keyboard.press("Enter");
  }
  assert.fail(`never heard the draw; heard ${JSON.stringify(heard)}`);
}

test("a blind player plays a numbers round and a letters round by the keyboard and the live region", async () => {
  const {page, context, errors} = await open(env, {query: DRIVEN});
  await play(page, TO_MENU);
  const ears = new Listener(page);
  await ears.start();
  await ears.after(1.5);

  // Training, numbers, unlimited time.
  await ears.press("Entraînement");
  await ears.after(1.5);
  await ears.press("Temps illimité");
  await ears.press("Valider");
  const draw = await untilTheDraw(ears, /^Plaques\u00a0: ((?:\d+, ){5}\d+)\. Nombre à trouver\u00a0: (\d{3})\.$/);
  const plates = draw[1].split(", ");
  const target = draw[2];
  // The best calculation, line by line: "75 * 8 = 600".
  const best = execFileSync(path.join(ROOT, "build/zorm-solve"), [target, ...plates], {encoding: "utf8"})
    .trim().split("\n");
  const lines = best.slice(1).map((l) => /^(\d+) ([-+*/]) (\d+) = (\d+)$/.exec(l));
  assert.ok(lines.length >= 1 && lines.every(Boolean), best.join(" | "));
  for (const [, left, op, right, result] of lines) {
    await ears.press(`plaque ${left}`);
    await ears.press(OPERATORS[op]);
    await ears.press(`plaque ${right}`);
    await ears.after(0.5);
    // The line's result is a plate of the board now.
    await ears.tabTo(`plaque ${result}`);
  }
  await ears.press("Valider");
  const result = (await ears.after(3)).join(" | ");
  assert.ok(result.includes(best[0]), `the result ${best[0]} in ${result}`);
  assert.strictEqual(await page.evaluate(() => zorm.storeText("chiffre_quick_play_count_p1")), "1");

  // The menu, and a letters round.
  await ears.press("Menu");
  await ears.after(1.5);
  await ears.press("Entraînement");
  await ears.after(1.5);
  await ears.press("Lettres");
  await ears.press("Temps illimité");
  await ears.press("Valider");
  const letters = (await untilTheDraw(ears, /^Lettres\u00a0: ((?:[A-Z], ){9}[A-Z])\.$/))[1].split(", ").join("");
  const word = execFileSync(path.join(ROOT, "build/zorm-words"), [letters], {encoding: "utf8"}).split("\n")[0];
  assert.match(word, /^[a-zà-ÿ]{2,10}$/, `a word of ${letters}`);
  await page.keyboard.type(word.normalize("NFD").replace(/[\u0300-\u036f]/g, ""));
  await ears.after(0.3);
  await ears.press("Valider");
  const plain = (text) => text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toUpperCase();
  const said = (await ears.after(3)).join(" | ");
  assert.ok(plain(said).includes(plain(word)), `the word ${word} in ${said}`);
  assert.strictEqual(await page.evaluate(() => zorm.storeText("lettre_quick_play_count_p1")), "1");
  assert.deepStrictEqual(errors, []);
  await context.close();
});
