// Writes the package's copyright file in Debian's machine-readable form: the program's own
// paragraph, then one paragraph per npm package that the web interface is built from (its
// production dependency tree), each with that package's own licence files in full, since the
// minified bundle keeps none of their notices.
//
//   node make-copyright.mjs <web folder> <program paragraph file> <output file>
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [webFolder, programParagraph, output] = process.argv.slice(2);
if (!output) {
  console.error(
    "usage: make-copyright.mjs <web folder> <program paragraph file> <output file>",
  );
  process.exit(2);
}

// The MIT permission notice, for the packages that declare MIT without shipping the text.
const mitNotice = `Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.`;

const licenceFile =
  /^(licen[cs]e|copying|notice|third_party_licen[cs]es)(\.(md|txt))?$/i;

// A field's continuation lines: one leading space, an empty line written as " .".
function continuation(text) {
  return text
    .replace(/\r\n?/g, "\n")
    .replace(/\t/g, "    ")
    .trim()
    .split("\n")
    .map((line) => (line.trim() === "" ? " ." : ` ${line.trimEnd()}`))
    .join("\n");
}

// An SPDX expression in the copyright format's syntax; a licence of the package's own
// ("SEE LICENSE IN <file>") gets a name of its own.
function licenceName(declared, packageName) {
  if (typeof declared !== "string" || declared.trim() === "") {
    throw new Error(`${packageName} declares no licence`);
  }
  if (/^SEE LICEN[CS]E IN /i.test(declared)) {
    return `LicenseRef-${packageName.replace(/^@/, "").replace(/[^A-Za-z0-9.]+/g, "-")}`;
  }
  return declared
    .replace(/[()]/g, "")
    .replace(/ OR /g, " or ")
    .replace(/ AND /g, " and ")
    .trim();
}

function authorName(author) {
  if (!author) return "";
  return (typeof author === "string" ? author : (author.name ?? ""))
    .replace(/\s*[<(].*$/, "")
    .trim();
}

function paragraphFor(folder) {
  const manifest = JSON.parse(
    readFileSync(join(folder, "package.json"), "utf8"),
  );
  const name = licenceName(manifest.license, manifest.name);
  const files = readdirSync(folder)
    .filter((file) => licenceFile.test(file))
    .sort();
  let text = files
    .map((file) => readFileSync(join(folder, file), "utf8").trim())
    .join("\n\n");
  const holders = [
    ...new Set(
      text
        .split("\n")
        .map((line) => line.replace(/^[#*\s]+/, "").trim())
        .filter((line) => /^copyright\s+(\(c\)|©|\d)/i.test(line))
        .map((line) => line.replace(/^copyright\s*(\(c\)|©)?\s*/i, "").trim()),
    ),
  ];
  if (holders.length === 0)
    holders.push(
      authorName(manifest.author) || `the authors of ${manifest.name}`,
    );
  if (text === "") {
    if (name !== "MIT")
      throw new Error(
        `${manifest.name} declares ${name} but carries no licence text`,
      );
    text = mitNotice;
  }
  return [
    `Files: web/node_modules/${manifest.name}/*`,
    `Copyright: ${holders[0]}`,
    ...holders.slice(1).map((holder) => ` ${holder}`),
    `License: ${name}`,
    continuation(text),
    `Comment: ${manifest.name} ${manifest.version}, from the npm registry, built into the program's web interface.`,
  ].join("\n");
}

const tree = execFileSync("npm", ["ls", "--omit=dev", "--all", "--parseable"], {
  cwd: webFolder,
  encoding: "utf8",
});
const folders = [...new Set(tree.trim().split("\n").slice(1))].sort();
const paragraphs = [
  readFileSync(programParagraph, "utf8").trim(),
  ...folders.map(paragraphFor),
];
writeFileSync(output, `${paragraphs.join("\n\n")}\n`);
